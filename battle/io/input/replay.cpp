/*
 * Turns recorded inputs back into calls on the battle's handlers. A replay enters through
 * HandleReplayInput; a re-run enters through RerunBattle, which feeds HandleBattleServerAutoInput
 * frame by frame. Both paths check the parameter count first and then share Apply, which picks the
 * handler by type. They differ on an input that is too short: HandleReplayInput logs it and
 * returns 0, HandleBattleServerAutoInput throws. Parameters are positional, so the order read here
 * must match the order in which they were recorded.
 */
#include "battle/io/input/replay.h"

#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/runner/script_battle.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/input/dispatch.h"
#include "battle/io/input/manual_cast.h"
#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask::BattleIOSvc {
namespace {

constexpr int32_t kCastParamCount = 6;

// Parameters are signed, object ids unsigned. The cast restores the upper half of the id range: -1
// becomes 4294967295.
uint32_t AsObjId(int32_t param) { return static_cast<uint32_t>(param); }

int32_t NeededParams(BattleIOType type) {
  if (type == BattleIOType::HeroCastSpell || type == BattleIOType::HeroCastSpellSelectTest) return kCastParamCount;
  return type == BattleIOType::ResumePauseBattle ? 1 : 0;
}

// A lower bound only: extra parameters pass and are ignored by the casts. Auto-fight and cancel
// inputs need none here, so their handlers cope with an empty list themselves.
bool HasItsParams(const CSBattleJsonInput& input) {
  return Count(input.Params) >= NeededParams(BattleIOType{input.Type});
}

// Only the two cast inputs need parameters when replayed.
void LogReplayCountError(const BattleObj& battle, const CSBattleJsonInput& input) {
  const size_t count = input.Params.size();
  if (BattleIOType{input.Type} == BattleIOType::HeroCastSpell) {
    BattleLogExtension::Error(battle, "BattleIOSvc.HandleReplayInput HeroCastSpell params count:{0} error", count);
  } else {
    BattleLogExtension::Error(battle, "BattleIOSvc.HandleReplayInput HeroCastSpellSelectTest params count:{0} error",
                              count);
  }
}

std::string CountError(std::string_view caller, const CSBattleJsonInput& input) {
  return Format("BattleIOSvc.{0} {1} params count:{2} error", caller, BattleIOType{input.Type}, input.Params.size());
}

// Both cast records share these field names, so one template fills either. Params {12, 3001, 2,
// 40, 500, 700} give caster 12, spell 3001 at level 2, and target 40 at x 500, z 700.
template <class Input>
Input ToCastInput(const std::vector<int32_t>& params) {
  return {.casterId = AsObjId(At(params, 0)),
          .spellId = At(params, 1),
          .spellLv = At(params, 2),
          .target = {.heroId = AsObjId(At(params, 3)), .posX = At(params, 4), .posZ = At(params, 5)}};
}

// False for a type that is never recorded. `seedChangedLine` is written when a target test moved the seed.
bool Apply(BattleObj& battle, const CSBattleJsonInput& input, std::string_view seedChangedLine) {
  switch (BattleIOType{input.Type}) {
    case BattleIOType::SetAutoFight: ServerHandleSetAutoFight(battle, input); return true;
    case BattleIOType::HeroCastSpell: HandleHeroCastSpell(battle, ConvToHeroCastSpellInput(input)); return true;
    case BattleIOType::HeroCastSpellSelectTest:
      HandleSelectTestKeepingSeed(battle, ConvToCastSpellSelectTestInput(input), seedChangedLine);
      return true;
    // Reached only through HandleBattleServerAutoInput, as HandleReplayInput returns before Apply
    // for this type.
    case BattleIOType::ResumePauseBattle:
      HandleHeroResumePauseBattle(battle, AsObjId(At(input.Params, 0)));
      return true;
    case BattleIOType::SkipBattle:
      HandleSetAutoFight(&battle, true, {});
      HandleSkipBattle(&battle);
      return true;
    case BattleIOType::CancelCastSpell:
      // An empty cancel passes the count check, so it is dropped here and still counts as handled.
      if (!input.Params.empty()) HandleCancelCastSpell(battle, AsObjId(input.Params[0]));
      return true;
    default: return false;
  }
}

}  // namespace

int32_t HandleReplayInput(BattleObj& battle, const CSBattleJsonInput& input) {
  const BattleIOType type{input.Type};
  // Must stay ahead of the count check: LogReplayCountError would report a short resume as a
  // select test.
  if (type == BattleIOType::ResumePauseBattle) return 0;
  if (!HasItsParams(input)) {
    LogReplayCountError(battle, input);
    return 0;
  }
  if (Apply(battle, input, "BattleIOSvc.HandleReplayInput select test chg randseed {0} -> {1}")) return 0;
  BattleLogExtension::Error(battle, "BattleIOSvc.HandleReplayInput battle {0} invalid opType {1}", battle.BattleId(),
                            type);
  return -1;
}

void HandleBattleServerAutoInput(BattleObj& battle, const CSBattleJsonInput& input) {
  if (!HasItsParams(input)) throw IndexError(CountError("HandleBattleServerAutoInput", input));
  if (Apply(battle, input, "BattleIOSvc.HandleBattleServerAutoInput select test chg randseed {0} -> {1}")) return;
  BattleLogExtension::Error(battle, "BattleIOSvc.HandleBattleServerAutoInput invalid opType {0}", input.Type);
}

// The first parameter is the switch, on only when it equals 1; the rest are hero ids, of which
// zero and negative ones are dropped. {1, 5, 0, 7} turns auto-fight on with heroes 5 and 7, and an
// empty list turns it off.
void ServerHandleSetAutoFight(BattleObj& battle, const CSBattleJsonInput& input) {
  const auto& params = input.Params;
  std::vector<uint32_t> heroList;
  for (int32_t i = 1; i < Count(params); ++i) {
    if (params[i] > 0) heroList.push_back(AsObjId(params[i]));
  }
  HandleSetAutoFight(&battle, !params.empty() && params[0] == 1, std::move(heroList));
}

HeroCastSpellInput ConvToHeroCastSpellInput(const CSBattleJsonInput& input) {
  return ToCastInput<HeroCastSpellInput>(input.Params);
}

HeroCastSpellSelectTestInput ConvToCastSpellSelectTestInput(const CSBattleJsonInput& input) {
  return ToCastInput<HeroCastSpellSelectTestInput>(input.Params);
}

bool RerunBattle(AIScriptBattle& scriptBattle, std::span<const CSBattleJsonInput> inputs, int32_t maxFrames) {
  BattleObj& battle = *scriptBattle._battle;
  // Moves forward only, so `inputs` must be sorted by frame: an early input placed behind a later
  // one waits for the later one's frame.
  auto next = inputs.begin();
  int32_t requests = 0;
  for (int32_t frame = 0; frame < maxFrames && !BattleObjExt::IsBattleFinished(battle); ++frame) {
    // The view's report that a stage has been shown is not recorded.
    if (IsBetweenStages(battle)) HandleEndingMovieFinish(battle);
    // Due inputs go in before the frame is run, in recorded order. With frames 0, 3, 3 the last
    // two are both applied once the logic frame reaches 3.
    for (; next != inputs.end() && next->Frame <= BattleObjExt::GetLogicFrame(battle); ++next) {
      if (HasItsParams(*next)) {
        HandleBattleServerAutoInput(battle, *next);
      } else {
        BattleLogExtension::Error(battle, "{0}", CountError("RerunBattle", *next));
      }
    }
    // The AI's own manual casts pause the battle too, and no view is there to end that.
    scriptBattle._pauseBattle = false;
    scriptBattle.UpdateOneFrame(requests);
    if (!OutputsOn()) scriptBattle._viewEvents.clear();  // Positions are sent regardless.
  }
  // Asked again because the battle may end in the very last frame allowed, when the loop stops on
  // either condition.
  return BattleObjExt::IsBattleFinished(battle);
}

}  // namespace Brask::BattleIOSvc
