/*
 * Carries a manual spell from target test to cast or cancellation. A successful test shows the
 * view which creatures the spell would reach, remembers its target on the caster, pauses the
 * runner and starts a freeze. The cast then aims at the remembered target, repeats the checks and
 * hands the spell to the hero service; a cancellation, or a cast that fails at aiming or checking,
 * ends the freeze instead. Each hero stores when its own freeze ends and the battle stores the
 * latest of these times, so both must be updated together.
 */
#include "battle/io/input/manual_cast.h"

#include <algorithm>
#include <limits>

#include "battle/ai/move/walking.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/runner_state.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/cast/cast_checks.h"
#include "battle/spell/cast/hit_targets.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/target_select.h"

namespace Brask::BattleIOSvc {
namespace {

using BattleObjExt::SendOutput;

// Both values serve as return codes and as the `ret` field of the outputs sent to the view.
constexpr int32_t kAccepted = 0;
constexpr int32_t kRefused = -1;

// The error lines of one handler. All begin with the battle's id; `noCaster` goes on with the caster's object id,
// `invalidSide` with that and its side, and the others with the caster's row and the spell's.
struct HandlerLines {
  std::string_view noCaster;
  std::string_view invalidSide;
  std::string_view noSpell;
  std::string_view notManual;
  std::string_view noTarget;
  std::string_view checkFailed;
};

constexpr HandlerLines kTest{
    .noCaster = "BattleIOSvc.HandleHeroCastSpellSelectTest battle {0} no valid caster {1}",
    .invalidSide = "BattleIOSvc.HandleHeroCastSpellSelectTest battle {0} caster {1} invalid side {2}",
    .noSpell = "BattleIOSvc.HandleHeroCastSpellSelectTest battle {0} caster {1} desc {2} no spell",
    .notManual = "BattleIOSvc.HandleHeroCastSpellSelectTest battle {0} caster {1} desc {2} no manual active spell",
    .noTarget =
        "BattleIOSvc.HandleHeroCastSpellSelectTest battle {0} caster {1} desc {2} auto select cast target "
        "failed, need hero",
    .checkFailed =
        "BattleIOSvc.HandleHeroCastSpellSelectTest battle {0} caster {1} desc {2} CheckCastSpellAction failed"};
constexpr HandlerLines kCast{
    .noCaster = "BattleIOSvc.HandleHeroCastSpell battle {0} no valid caster {1}",
    .invalidSide = "BattleIOSvc.HandleHeroCastSpell battle {0} caster {1} invalid side {2}",
    .noSpell = "BattleIOSvc.HandleHeroCastSpell battle {0} caster {1} desc {2} no spell",
    .notManual = "BattleIOSvc.HandleHeroCastSpell battle {0} caster {1} desc {2} no manual active spell",
    .noTarget =
        "BattleIOSvc.HandleHeroCastSpell battle {0} caster {1} desc {2} auto select cast target failed, need hero",
    .checkFailed = "BattleIOSvc.HandleHeroCastSpell battle {0} caster {1} desc {2} CheckCastSpellAction failed"};

// Keeps the checks of a target test out of the trace while it lives.
class QuietTrace {
 public:
  // `level_` is initialized before this body runs, so it holds the level from before the
  // silencing. The level is a global setting, which is why it has to be put back on every way out
  // of the scope.
  QuietTrace() {
    if (!BattleSwitches::printSelectTestLog) BattleSwitches::_logLevel = BattleConst::LLNoLog;
  }
  ~QuietTrace() { BattleSwitches::_logLevel = level_; }
  // A copy would restore the level a second time, at the end of its own life.
  QuietTrace(const QuietTrace&) = delete;
  QuietTrace& operator=(const QuietTrace&) = delete;

 private:
  int32_t level_ = BattleSwitches::_logLevel;
};

void LogRefusal(std::string_view line, const BattleHero& caster, int32_t spellId) {
  BattleLogExtension::Error(caster.Battle, line, caster.Battle->BattleId(), caster.DescId, spellId);
}

void OnCastSpellResult(const BattleObj& battle, const HeroCastSpellInput& op, int32_t ret) {
  SendOutput(battle, BattleIOType::CastSpellResult,
             CastSpellResultOutput{.ret = ret, .caster = op.casterId, .spell = op.spellId, .spellLv = op.spellLv});
}

// Returns the refusal code so that a caller can answer the view and leave in one statement.
int32_t OnCastSpellSelectTestFail(const BattleObj& battle, const HeroCastSpellSelectTestInput& op) {
  SendOutput(battle, BattleIOType::CastSpellSelectTestResult,
             CastSpellSelectTestResultOutput{
                 .ret = kRefused, .caster = op.casterId, .spell = op.spellId, .spellLv = op.spellLv});
  return kRefused;
}

void SendTestResult(const BattleHero& caster, const HeroCastSpellInput& cast, const EffectTargetList& targets) {
  if (!OutputsOn()) return;
  CastSpellSelectTestResultOutput output{.ret = kAccepted,
                                         .caster = cast.casterId,
                                         .spell = cast.spellId,
                                         .spellLv = cast.spellLv,
                                         .selectTargetPosX = cast.target.posX,
                                         .selectTargetPosZ = cast.target.posZ,
                                         .bulleNum = caster.spellCastingInst.bulletNum};
  // Targets without a creature are left out, so the view may get fewer ids than there are targets.
  for (const auto& target : targets) {
    if (target->hero) output.effectTargets.push_back(target->hero->objId);
  }
  SendOutput(*caster.Battle, BattleIOType::CastSpellSelectTestResult, output);
}

// These two log why they find none.
Ptr<BattleHero> FindPlayerCaster(const HandlerLines& lines, const BattleObj& battle, uint32_t casterId) {
  const auto caster = GetSpellCasterByObjId(battle, casterId);
  if (!caster) {
    BattleLogExtension::Error(battle, lines.noCaster, battle.BattleId(), casterId);
    return nullptr;
  }
  // Player commands are taken only for casters whose `initSide` is `SideA`; the creature is found
  // by its id alone, so its side has to be checked here.
  if (caster->initSide != BattleSide::SideA) {
    BattleLogExtension::Error(battle, lines.invalidSide, battle.BattleId(), casterId, caster->initSide);
    return nullptr;
  }
  return caster;
}

Ptr<BattleSpell> FindSpell(const HandlerLines& lines, const BattleHero& caster, int32_t spellId) {
  const auto spell = BattleSpellSvc::GetHeroSpell(caster, spellId);
  if (!spell) LogRefusal(lines.noSpell, caster, spellId);
  return spell;
}

bool CheckManual(const HandlerLines& lines, const BattleHero& caster, const BattleSpell& spell) {
  if (BattleSpellSvc::IsManualSpell(spell)) return true;
  LogRefusal(lines.notManual, caster, spell.DescId);
  return false;
}

// Spells of other position types keep the point that the input gives and skip the choice of a
// creature.
bool AimsAtCreature(const BattleSpell& spell) {
  return spell.castPosType == SpellCastPosType::Target || spell.castPosType == SpellCastPosType::TargetPosition;
}

// Points `target` at the creature, or without one at the best candidate. False when there is none.
bool Aim(BattleHero& caster, BattleSpell& spell, Ptr<BattleHero> creature, CastSpellTarget& target) {
  // The search starts from the point still held in `target`, which is the player's; the next line
  // replaces it with the creature's own position. For a point (100, 200) and a chosen creature at
  // (130, 240), the target ends as that creature's id with (130, 240). If nothing is found,
  // `target` stays unchanged.
  if (!creature) creature = AutoSelectSingleCastTarget(*caster.Battle, caster, spell, target.posX, target.posZ);
  if (creature) target = {.heroId = creature->objId, .posX = creature->posX, .posZ = creature->posZ};
  return creature != nullptr;
}

Ptr<BattleHero> FindLiving(const BattleObj& battle, uint32_t objId) {
  return BattleHeroSvc::GetHeroByObjID(battle, objId, true);
}

// The action is written directly, without the rule for leaving the old one.
void StopForSuperSpell(BattleHero& caster) {
  if (caster.aiData._moving) AIHeroMoveSvc::StopMove(caster, true);
  caster.aiData._action = HeroActionType::Attacking;
  // The caster is passed as the source of its own interruption, with an event that names the super
  // spell as the cause.
  if (caster.spellCastingInst._castingSpell) {
    BattleSpellControl::InterruptSpell(*caster.Battle, caster, SpellInterruptEvent::CastSuperSpell, &caster);
  }
}

// For refusals after caster and spell are known: besides logging and answering, it ends the freeze
// that an earlier test may have begun. Refusals before that point only answer.
void AbandonCast(BattleHero& caster, const HeroCastSpellInput& input, std::string_view line) {
  LogRefusal(line, caster, input.spellId);
  OnCastSpellResult(*caster.Battle, input, kRefused);
  DealHeroManualCastFail(*caster.Battle, caster);
}

// Zero stands for no freeze. `DealHeroManualCastFail` relies on this when it looks for the latest
// end among all creatures.
void EndFreeze(BattleHero& hero) {
  hero.castSuperSpellFreezeOther = 0;
  hero.castSpellfreezeOtherTimeResumeTime = 0;
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
}

}  // namespace

// Takes the input by value because level and target are filled in on the way; the caller's copy
// stays as the player sent it and can be recorded. Up to the successful check, the handler neither
// stops the caster nor pauses the battle.
int32_t HandleHeroCastSpellSelectTest(BattleObj& battle, HeroCastSpellSelectTestInput input) {
  if (BattleObjExt::IsBattleFinished(battle)) return kRefused;
  const auto caster = FindPlayerCaster(kTest, battle, input.casterId);
  const auto spell = caster ? FindSpell(kTest, *caster, input.spellId) : nullptr;
  if (!spell) return OnCastSpellSelectTestFail(battle, input);
  // Refusals from here on report the level that the hero really has, not the one in the input.
  input.spellLv = spell->Level;
  if (!CheckManual(kTest, *caster, *spell)) return OnCastSpellSelectTestFail(battle, input);

  // A creature named by the player is not replaced here; it goes to the check as it is.
  if (input.target.heroId == 0 && AimsAtCreature(*spell) && !Aim(*caster, *spell, nullptr, input.target)) {
    LogRefusal(kTest.noTarget, *caster, input.spellId);
    return kRefused;  // The one refusal that the view gets no answer to.
  }

  const HeroCastSpellInput cast{input.casterId, input.spellId, input.spellLv, input.target};
  // The lambda limits the silence to the check itself. The log level is back before `LogRefusal`
  // below writes its line.
  const auto castParam = [&] {
    const QuietTrace quiet;
    return BattleSpellSvc::CheckCastSpellAction(battle, *caster, cast, false, true);
  }();
  if (!castParam) {
    LogRefusal(kTest.checkFailed, *caster, input.spellId);
    return OnCastSpellSelectTestFail(battle, input);
  }

  StopForSuperSpell(*caster);
  EffectTargetList targets = BattleSpellSvc::SelectEffectTargetForView(battle, *caster, *castParam);
  SendTestResult(*caster, cast, targets);
  // Moved only after `SendTestResult` has read the list.
  caster->_manualSpellSelectTarget = std::move(targets);
  // `HandleHeroCastSpell` looks here for its target. A refused test does not clear it, so the
  // target of the last successful test stands.
  caster->successTestTargetObjId = cast.target.heroId;

  // The runner stays paused after this returns; the cast and the cancellation below do not lift
  // the pause, which is left to the resume command or a skip.
  battle._scriptBattle->_pauseBattle = true;
  DealMunualSpellFreezeTime(*caster, spell);
  SendOutput(battle, BattleIOType::SuperSpellTimeFreeze,
             SuperSpellTimeFreezeOutput{.heroObjId = caster->objId, .spellId = spell->DescId});
  return kAccepted;
}

int32_t HandleSelectTestKeepingSeed(BattleObj& battle, const HeroCastSpellSelectTestInput& input,
                                    std::string_view seedChangedLine) {
  const int32_t seed = battle.randomSeed;
  const int32_t result = HandleHeroCastSpellSelectTest(battle, input);
  if (battle.randomSeed != seed) {
    // Logged before the old seed is put back, since afterwards both values would be equal.
    BattleLogExtension::Error(battle, seedChangedLine, seed, battle.randomSeed);
    battle.randomSeed = seed;  // The generator itself stays where the test left it.
  }
  return result;
}

// Runs the same steps as the test, but on the real cast: find caster and spell, aim, check, stop
// the caster, cast. The input is a copy, so aiming and the level do not change what the caller
// records.
void HandleHeroCastSpell(BattleObj& battle, HeroCastSpellInput input) {
  BATTLE_TRACE(battle, "BattleIOSvc.HandleHeroCastSpell caster {0} spell {1} target {2} pos {3} {4}", input.casterId,
               input.spellId, input.target.heroId, input.target.posX, input.target.posZ);
  if (BattleObjExt::IsBattleFinished(battle)) return;
  const auto caster = FindPlayerCaster(kCast, battle, input.casterId);
  const auto spell = caster ? FindSpell(kCast, *caster, input.spellId) : nullptr;
  if (!spell || !CheckManual(kCast, *caster, *spell)) return OnCastSpellResult(battle, input, kRefused);

  if (AimsAtCreature(*spell)) {
    // The tested creature may have died since, and then a new candidate near the input's point is
    // chosen. If it still lives, `Aim` takes its present position, as it may have moved.
    const auto tested = FindLiving(battle, caster->successTestTargetObjId);
    if (!Aim(*caster, *spell, tested, input.target)) return AbandonCast(*caster, input, kCast.noTarget);
  }
  // Checked again, because a successful test says nothing about the state of the battle at the
  // time of the cast.
  const auto castParam = BattleSpellSvc::CheckCastSpellAction(battle, *caster, input, false, false);
  if (!castParam) return AbandonCast(*caster, input, kCast.checkFailed);

  BATTLE_TRACE(battle,
               "BattleIOSvc.HandleHeroCastSpell check success battle {0} caster {1}  pos {2} {3} selecttarget {4} "
               "selectpos {5} {6}",
               battle.BattleId(), caster->objId, caster->posX, caster->posZ, input.target.heroId, input.target.posX,
               input.target.posZ);
  input.spellLv = spell->Level;
  OnCastSpellResult(battle, input, kAccepted);

  // Has to come before the cast begins; afterwards it would interrupt the new spell instead of the
  // old one.
  StopForSuperSpell(*caster);
  // Set before the parameter is handed on, so that the spell starts out marked as manual.
  castParam->isManualCast = true;
  // Counts only casts that passed the check. A caster may have no `fightInfo`, and then nothing is
  // counted.
  if (caster->fightInfo) ++caster->fightInfo->Hero.ManualCastCount;
  BattleHeroSvc::HeroCastActiveSpell(battle, *castParam, *spell);
}

void HandleCancelCastSpell(BattleObj& battle, uint32_t casterId) {
  BATTLE_TRACE(battle, "BattleIOSvc.HandleCancelCastSpell battle {0} input casterId {1}", battle.BattleId(), casterId);
  if (BattleObjExt::IsBattleFinished(battle)) return;
  const auto caster = FindLiving(battle, casterId);
  if (!caster) {
    BattleLogExtension::Error(battle, "BattleIOSvc.HandleCancelCastSpell battle {0} no valid caster {1}",
                              battle.BattleId(), casterId);
    return;
  }
  // Ends the freeze without asking whether a test came before; for a caster with no freeze, the
  // times are simply set to zero again.
  DealHeroManualCastFail(battle, *caster);
  BATTLE_TRACE(battle, "BattleIOSvc.HandleCancelCastSpell battle {0} casterId {1} success", battle.BattleId(),
               casterId);
}

Ptr<BattleHero> GetSpellCasterByObjId(const BattleObj& battle, uint32_t objId) {
  if (const auto hero = FindLiving(battle, objId)) return hero;
  // Commanders are matched by id alone, without a test of whether they live.
  for (const auto commander : battle.commanderList) {
    if (commander->objId == objId) return commander;
  }
  return nullptr;
}

Ptr<BattleHero> AutoSelectSingleCastTarget(BattleObj& battle, BattleHero& caster, BattleSpell& spell, int32_t posX,
                                           int32_t posZ) {
  const HeroList candidates =
      TargetSelectSvc::SelectSpellCastTarget(battle, caster, caster.aiData._targetInView, spell);
  // Keeps the order in which the selection lists the candidates; distance plays no part.
  if (spell.castIgnoreInputPos == 1) return candidates.empty() ? nullptr : candidates.front();

  Ptr<BattleHero> nearest;
  // The largest value lets the first candidate win. The strict comparison below keeps the earlier
  // of two equally near ones: from (0, 0), candidates at (3, 4) and (0, 5) both give 25, and the
  // first stays.
  int64_t nearestSquare = std::numeric_limits<int64_t>::max();
  for (const auto candidate : candidates) {
    // Widened before subtracting, since squares outgrow 32 bits: a difference of 50000 gives
    // 2500000000, above the limit of 2147483647. Squared distances order the candidates as real
    // ones would, without a root.
    const int64_t dx = int64_t{candidate->posX} - posX;
    const int64_t dz = int64_t{candidate->posZ} - posZ;
    if (const int64_t square = dx * dx + dz * dz; square < nearestSquare) {
      nearest = candidate;
      nearestSquare = square;
    }
  }
  return nearest;
}

void DealMunualSpellFreezeTime(BattleHero& hero, Ptr<BattleSpell> spell) {
  if (!spell) return;
  BattleObj& battle = *hero.Battle;
  // At logic time 12000 with a `freezeOtherTime` of 3000, the freeze ends at 15000.
  const int32_t end = BattleObjExt::GetLogicTimeMs(battle) + spell->freezeOtherTime;
  hero.castSuperSpellFreezeOther = spell->DescId;
  hero.castSpellfreezeOtherTimeResumeTime = end;
  int32_t& battleEnd = battle._playerHeroCastSuperSpellFreezeOtherResumeTime;
  // The battle's end only moves later here: 14000 would become 15000, but 16000, set by another
  // hero's spell, would stay.
  battleEnd = std::max(battleEnd, end);

  if (!BattleHeroSvc::CheckSymbiont(hero)) return;
  // The symbiont is marked with its own manual spell but shares the hero's end time, so that both
  // are released together.
  hero.symbiont->castSuperSpellFreezeOther = hero.symbiont->manualActiveSpell->SpellId();
  hero.symbiont->castSpellfreezeOtherTimeResumeTime = end;
}

// Clears the caster and its symbiont first, then works out the battle's end afresh. The order
// matters: otherwise the loop would still find the times being cancelled.
void DealHeroManualCastFail(BattleObj& battle, BattleHero& caster) {
  EndFreeze(caster);
  if (BattleHeroSvc::CheckSymbiont(caster)) EndFreeze(*caster.symbiont);

  // Other heroes may still hold a freeze, so the end cannot just be zeroed. With ends at 15000 and
  // 18000, cancelling the later one leaves 15000; cancelling the other as well leaves 0.
  int32_t end = 0;
  for (const auto hero : battle.creatures) end = std::max(end, hero->castSpellfreezeOtherTimeResumeTime);
  const int32_t oldEnd = std::exchange(battle._playerHeroCastSuperSpellFreezeOtherResumeTime, end);
  // Announced only on the change from some freeze to none, so a repeated cancellation sends
  // nothing.
  if (oldEnd != 0 && end == 0) {
    SendOutput(battle, BattleIOType::SuperSpellFreezeOtherResume, SuperSpellFreezeOtherResumeOutput{});
  }
}

// Only stops movement and any cast in progress; no target is chosen and no freeze begins here.
void DealSymbiontCastSpellSelectTest(BattleHero& caster) {
  if (caster.manualActiveSpell) StopForSuperSpell(caster);
}

}  // namespace Brask::BattleIOSvc
