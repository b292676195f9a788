/*
 * Turns player commands into records of frame, type and integers, and keeps them in two lists on
 * the battle: `battleInput`, which is capped, and `battleFullInput`, which is not. Commands saved
 * through `Save` enter both, except in a replay. Target tests take their own way, since a later
 * test can replace an earlier one in the capped list. The full list can be sent out in pages.
 */
#include "battle/io/input/recording.h"

#include <algorithm>

#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/replay_inputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "core/base/arith.h"

namespace Brask::BattleIOSvc {
namespace {

constexpr int32_t kMaxAutoFightIds = 7;
constexpr int32_t kPageLength = 1024;

// Ids above 2147483647 turn negative, as 4294967295 becomes -1; casting back to unsigned restores
// them.
int32_t AsParam(uint32_t objId) { return static_cast<int32_t>(objId); }

template <class Input>
std::vector<int32_t> CastParams(const Input& input) {
  const CastSpellTarget& target = input.target;
  // The order is part of the record's format, and `SaveSelectTestInput` relies on the caster being
  // first.
  return {AsParam(input.casterId), input.spellId, input.spellLv, AsParam(target.heroId), target.posX, target.posZ};
}

void Save(BattleObj& battle, BattleIOType type, std::vector<int32_t> params) {
  if (CheckNoSaveInput(battle)) return;
  const CSBattleJsonInput input{
      .Frame = BattleObjExt::GetLogicFrame(battle), .Type = ToInt(type), .Params = std::move(params)};
  BattleAddInput(battle, input);
  BattleAddFullInput(battle, input);
}

}  // namespace

bool CheckNoSaveInput(const BattleObj& battle) { return battle._isReplay; }

void BattleAddInput(BattleObj& battle, const CSBattleJsonInput& input) {
  // Counts on when the list is full, so it can exceed the number of records kept; the earliest
  // ones stay.
  ++battle.battleStats->RealInputCount;
  if (Count(battle.battleInput) < CSBattleJsonInput_Length) battle.battleInput.push_back(input);
}

void BattleAddFullInput(BattleObj& battle, const CSBattleJsonInput& input) { battle.battleFullInput.push_back(input); }

void SaveAutoFightInput(BattleObj& battle, bool isAuto, const std::vector<uint32_t>& heroList) {
  std::vector<int32_t> params{isAuto ? 1 : 0};
  for (const uint32_t objId : heroList) {
    // The flag already fills one place, so seven ids bring the size to 8 and end the additions.
    // Zero ids take no place: {0, 5, 6} with `isAuto` set gives {1, 5, 6}.
    if (objId != 0 && Count(params) <= kMaxAutoFightIds) params.push_back(AsParam(objId));
  }
  Save(battle, BattleIOType::SetAutoFight, std::move(params));
}

void SaveRealCastSpellInput(BattleObj& battle, const HeroCastSpellInput& input) {
  Save(battle, BattleIOType::HeroCastSpell, CastParams(input));
}

void SaveResumePauseBattleInput(BattleObj& battle, const ResumePauseBattleInput& input) {
  Save(battle, BattleIOType::ResumePauseBattle, {AsParam(input.casterId), input.pauseFrame});
}

void SaveCancelCastSpellInput(BattleObj& battle, uint32_t casterObjId) {
  Save(battle, BattleIOType::CancelCastSpell, {AsParam(casterObjId)});
}

void SaveSkipBattleInput(BattleObj& battle) { Save(battle, BattleIOType::SkipBattle, {}); }

void SaveSelectTestInput(BattleObj& battle, const HeroCastSpellSelectTestInput& input) {
  if (CheckNoSaveInput(battle)) return;
  const CSBattleJsonInput test = GetBattleJsonByTestInput(input, BattleObjExt::GetLogicFrame(battle));
  auto& kept = battle.battleInput;
  // Records are appended in frame order, so the walk back from the newest can stop at the first
  // older frame. If caster 7 tests twice in frame 120, the second test overwrites the first and
  // `RealInputCount` stays the same.
  for (auto entry = kept.rbegin(); entry != kept.rend() && entry->Frame >= test.Frame; ++entry) {
    if (entry->Frame == test.Frame && entry->Type == test.Type && At(entry->Params, 0) == test.Params[0]) {
      *entry = test;
      return;
    }
  }
  BattleAddInput(battle, test);
}

CSBattleJsonInput GetBattleJsonByTestInput(const HeroCastSpellSelectTestInput& input, int32_t logicFrame) {
  return {.Frame = logicFrame, .Type = ToInt(BattleIOType::HeroCastSpellSelectTest), .Params = CastParams(input)};
}

void OnGetBattleFullOpInput(Ptr<BattleObj> battle) {
  if (!battle || !OutputsOn()) return;
  const auto& inputs = battle->battleFullInput;
  GetBattleFullOpOutput page{.battleId = battle->BattleId(), .uid = battle->LogUid(), .totalCount = Count(inputs)};
  // 2500 records go out as pages of 1024, 1024 and 452, each with the total and the next index. An
  // empty list sends no page.
  for (int32_t first = 0; first < Count(inputs); first += kPageLength) {
    ++page.index;
    page.battleInput.assign(inputs.begin() + first, inputs.begin() + std::min(first + kPageLength, Count(inputs)));
    BattleObjExt::SendOutput(*battle, BattleIOType::GetBattleFullOpOutput, page);
  }
}

}  // namespace Brask::BattleIOSvc
