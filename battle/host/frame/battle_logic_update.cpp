/*
 * Advances a battle by one logic frame. Update runs the stage script, the side functions, all
 * heroes, the monster spawns and last the finish check, so the result reflects everything that
 * happened in the frame. Attack speed works through time: UpdateAtkSpeedInfo sets how much time a
 * hero gains per frame, and UpdateHero turns the saved time into zero or more sub-steps of AI,
 * movement and casting. Two things cut this short: the runner's pause flag, and a super-spell
 * freeze, which holds everyone but its caster until a resume time stored in the battle.
 */
#include "battle/host/frame/battle_logic_update.h"

#include <algorithm>

#include "battle/ai/behavior/hero_behavior.h"
#include "battle/ai/behavior/magic_field_behavior.h"
#include "battle/buff/effect/revival/revive.h"
#include "battle/buff/rules/buff_registry.h"
#include "battle/damage/bullet/bullet_control.h"
#include "battle/effect/battle_state/leave_battle.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/frame/buff_update.h"
#include "battle/host/frame/death_passes.h"
#include "battle/host/frame/finish_rules.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/replay_inputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/rules/side_function_svc.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/host/script/relics.h"
#include "battle/host/script/script_svc.h"
#include "battle/host/script/tower_defence_svc.h"
#include "battle/host/setup/monster_group_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/runner_state.h"
#include "battle/spell/book/spell_cooldown.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/cast/cast_sequence.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/battle_param_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleLogicUpdate {
namespace {

// In logic time: at 999 ms no result is looked for, at 1000 ms it is.
constexpr int32_t kEarliestResultMs = 1000;

bool IsPaused(const BattleObj& battle) { return battle._scriptBattle->_pauseBattle; }

bool FreezesOthers(const BattleHero& hero) { return hero.castSuperSpellFreezeOther != 0; }

void UpdateCommandersAndAidHeroes(BattleObj& battle) {
  // Commanders go from last to first and aid heroes from first to last. The order decides who acts
  // first in a frame, so changing it can change the course of a battle.
  for (int32_t i = Count(battle.commanderList) - 1; i >= 0; --i) UpdateHero(battle, *At(battle.commanderList, i));
  for (int32_t i = 0; i < Count(battle.aidHeroList); ++i) UpdateHero(battle, *battle.aidHeroList[i]);
}

// False when a pause has cut the walk short.
bool UpdateCreatures(BattleObj& battle) {
  // Walking down from the last index means that a creature appended during the walk waits for a
  // later frame.
  for (int32_t i = Count(battle.creatures) - 1; i >= 0; --i) {
    BattleHero& hero = *At(battle.creatures, i);
    if (BattleHeroExt::IsDead(hero)) continue;
    // The resume time is read anew for each creature, so a freeze that one of them starts holds
    // the rest of this same walk.
    if (battle._playerHeroCastSuperSpellFreezeOtherResumeTime == 0 || FreezesOthers(hero)) UpdateHero(battle, hero);
    if (IsPaused(battle)) return false;
  }
  return true;
}

void EndExpiredFreeze(BattleObj& battle, int32_t now) {
  // This is a reference, so setting it to 0 below clears the battle's own field; 0 stands for no
  // freeze.
  int32_t& resumeTime = battle._playerHeroCastSuperSpellFreezeOtherResumeTime;
  if (resumeTime <= 0 || now < resumeTime) return;
  resumeTime = 0;
  BattleObjExt::SendOutput(battle, BattleIOType::SuperSpellFreezeOtherResume, SuperSpellFreezeOtherResumeOutput{});
}

void UpdateAbsentHero(BattleObj& battle, BattleHero& hero) {
  const auto absence = hero.leaveBattleData;
  // The time is taken off before the return check, so the check sees this frame as already spent.
  // The hero's bullets still fly while it is away.
  absence->leaveTimeMs = std::max(absence->leaveTimeMs - BattleConst::LogicFrameMs, 0);
  UpdateTimeLeft(absence->minLeaveTimeMs);
  BattleSpellBulletControl::UpdateBullet(battle, hero);

  int32_t returnReason = 0;
  if (SpellEffectLeaveBattle::CheckCanReturn(battle, hero, *absence, returnReason)) {
    SpellEffectLeaveBattle::OnHeroReturnBattle(battle, hero, returnReason);
  }
}

void UpdateRevivingHero(BattleObj& battle, BattleHero& hero) {
  // The hero's bullets are updated even in the frame in which the revival ends; its normal turn
  // comes in a later frame.
  if (AIHeroBehavior::CheckRevivingFinish(hero)) BuffEffectRevive::DoRevivingIsFinish(battle, hero);
  BattleSpellBulletControl::UpdateBullet(battle, hero);
}

void UpdateCastSequence(BattleHero& hero) {
  int32_t newStage = 0;
  if (!SpellCastSequenceSvc::CheckCanChangeState(hero, newStage)) return;
  int32_t recursionLayer = 1;
  SpellCastSequenceSvc::OnStageChange(hero, newStage, recursionLayer);
  SpellCastSequenceSvc::SetNowStageSpellCd(hero);
}

// False when the battle is paused after the AI's turn.
bool RunSubStep(BattleObj& battle, BattleHero& hero) {
  // Cooldowns run before the AI, so a spell that becomes ready in this sub-step can be chosen at
  // once.
  UpdateCastSequence(hero);
  BattleSpellCDSvc::UpdateSpellCD(hero);
  BattleSpellCDSvc::UpdateChangeAngerCd(hero);
  if (!FreezesOthers(hero)) UpdateHeroAI(hero);
  if (IsPaused(battle)) return false;

  // The freeze is tested again because the AI may just have started a super spell, and then the
  // hero must not move. The spell itself is still updated, or the caster could never finish it.
  if (!FreezesOthers(hero)) hero.MapActor->UpdateOneFrame();
  BattleSpellControl::UpdateHeroSpell(battle, hero);
  return true;
}

// Multiplies two speeds in per mille and returns the change from normal. A speed of 1200 with a
// modify rate of 500 gives 1200 * 1500 / 1000 - 1000 = 800, that is 1.2 * 1.5 = 1.8 times normal.
int32_t CombinedModifyRate(int32_t speed, const BattleHero& hero) {
  return speed * (hero.AtkSpeedModifyRate + PerMille) / PerMille - PerMille;
}

}  // namespace

void Update(BattleObj& battle) {
  if (BattleObjExt::IsBattleFinished(battle)) return;
  MainlandScriptSvc::OnUpdate(battle);
  UpdateBattleBreakpoint(battle);
  BattleSideFunctionSvc::UpdateSideFunction(battle);

  // A pause cuts only this step short; the ones below still run.
  UpdateAllHero(battle);

  if (battle.monsterGroupCheckTime > 0) BattleMonsterGroupSvc::UpdateMonsterGroup(battle);
  if (battle.combatType == MainlandCombatType::TowerDefense) {
    BattleTDSvc::CheckNewWaveNeedStart(battle);
    BattleTDSvc::UpdateTDMonsterSpawn(battle);
  }
  UpdateBattleFinish(battle);
}

void UpdateBattleBreakpoint(BattleObj& battle) {
  const int32_t interval = battle.breakpointTime;
  if (battle._isReplay || interval < 1 || !OutputsOn()) return;
  const int32_t frame = BattleObjExt::GetLogicFrame(battle);
  // The interval counts frames. With 300, outputs come at frames 300, 600 and so on; the first
  // test keeps out frame 0, whose remainder is also 0.
  if (frame < interval || Rem(frame, interval) != 0) return;

  BattleObjExt::SendOutput(battle, BattleIOType::BattleBreakpointOutput,
                           BattleBreakpointOutput{.currentFrame = frame,
                                                  .battleInput = battle.battleInput,
                                                  .battleId = battle.BattleId(),
                                                  .mainlandID = battle.MainlandId()});
}

void UpdateAllHero(BattleObj& battle) {
  const int32_t now = BattleObjExt::GetLogicTimeMs(battle);
  // In the frame that reaches the resume time, the shown clock and the commanders already run
  // again, while UpdateCreatures still holds the creatures because the field is not yet 0. With a
  // resume time of 5000, commanders act at 5000 and creatures in the frame after.
  if (now >= battle._playerHeroCastSuperSpellFreezeOtherResumeTime) {
    ++battle._showFrame;
    UpdateCommandersAndAidHeroes(battle);
  }
  // A pause also skips the end of the freeze and the death passes, which then wait for a later
  // frame that is not cut short.
  if (!UpdateCreatures(battle)) return;

  // After the walk, so the frozen creatures act again only from the next frame.
  EndExpiredFreeze(battle, now);
  RunDeathPasses(battle);
  SpellBuffSvc::UpDateLinkData(battle);
}

void UpdateHero(BattleObj& battle, BattleHero& hero) {
  // Both the flag and the data are needed; a hero marked as gone without data takes its normal
  // turn.
  if (hero.isLeave && hero.leaveBattleData) return UpdateAbsentHero(battle, hero);
  if (HeroStateSvc::IsInState(hero, HeroStateID::RevivingState)) return UpdateRevivingHero(battle, hero);

  // A slow hero may get no sub-step in a frame, yet the steps after the loop still run once, so
  // buffs and signs keep pace with the frame and not with attack speed.
  for (int32_t subSteps = CalcHeroLogicUpdateFrameAfterModify(hero); subSteps > 0; --subSteps) {
    if (!RunSubStep(battle, hero)) return;
  }
  // Tested after the sub-steps, so a hero that starts a freeze in this frame already skips its own
  // buffs and signs.
  if (FreezesOthers(hero)) return;

  BattleSpellBuffUpdate::UpdateBuff(battle, hero);
  BattleSpellBulletControl::UpdateDelayCreateBullet(battle, hero);
  BattleSignSvc::UpdateSign(hero);
  BattleGlobalSignSvc::UpdateSign(battle);
  BattleHeroExt::SyncPosFacingFromAIMapActor(hero);
}

void UpdateHeroAI(BattleHero& hero) {
  switch (hero.heroType) {
    case HeroType::Commander: return AICommanderBehavior::Update(hero);
    case HeroType::MagicField: return AIMagicFieldBehavior::Update(hero);
    default: return AIHeroBehavior::Update(hero);
  }
}

void UpdateBattleFinish(BattleObj& battle) {
  // A finishType that is already set stops a second ending. Storing None below leaves the battle
  // open, so the rules are asked again in the next frame.
  if (battle.finishType != BattleResultType::None || BattleObjExt::GetLogicTimeMs(battle) < kEarliestResultMs) return;
  const BattleResultType result = BattleControl::GetBattleFinishedType(battle);
  battle.finishType = result;
  if (result == BattleResultType::None) return;

  // The result is stored and the relics are told before OnBattleFinished marks the battle for
  // destruction and reports it.
  battle.battleStats->Result = ToInt(result);
  BattleRelic::OnBattleEnd(battle, result);
  BattleLogExtension::Debug(battle, "BattleLogicUpdate.UpdateBattleFinish battle {0} finish {1}", battle.BattleId(),
                            result);
  BattleControl::OnBattleFinished(battle);
}

// Saves up time and spends one frame time per sub-step; the rest carries over. With a frame time
// of 100, a gain of 150 and nothing saved, the first three frames give 1, 1 and 2 sub-steps and
// leave 50, 100 and 50. The frame time must be above 0, or the loop would not end.
int32_t CalcHeroLogicUpdateFrameAfterModify(BattleHero& hero) {
  const int64_t frameTime = hero.Battle->logicTimeOneFrame1000;
  hero.updateLogicTime += hero.OneFrameAddTime;

  // Strictly greater: at normal speed a creature sits out its first frame.
  int32_t subSteps = 0;
  for (; hero.updateLogicTime > frameTime; ++subSteps) hero.updateLogicTime -= frameTime;
  return subSteps;
}

void UpdateAtkSpeedInfo(BattleHero& hero) {
  const int32_t rate = CalValidAtkSpeedModifyRate(hero);
  hero.AtkSpeedModifyRate = rate;
  // Widened to 64 bits before the product. With a frame time of 100, a rate of 500 gives 100 *
  // 1500 / 1000 = 150, and a rate of -500 gives 50, about one sub-step in two frames.
  hero.OneFrameAddTime = hero.Battle->logicTimeOneFrame1000 * (int64_t{rate} + PerMille) / PerMille;

  // Only the shown rate depends on the spell being cast. The two spell rates are those that
  // UpdateSpellSpeedInfo last stored; they are not worked out again here.
  const auto casting = hero.spellCastingInst._castingSpell;
  if (!casting) {
    hero.showAtkSpeedModifyRate = rate;
  } else if (BattleSpellSvc::IsNormalSpell(*casting)) {
    hero.showAtkSpeedModifyRate = hero.NormalSpeedModifyRate;
  } else {
    hero.showAtkSpeedModifyRate = hero.CastSpeedModifyRate;
  }
}

int32_t CalValidAtkSpeedModifyRate(const BattleHero& hero) {
  // A rate of 0 means normal speed, so magic fields, commanders, the dead and heroes in
  // StaticAtkSpeed get one sub-step per frame once they are running.
  if (hero.heroType == HeroType::MagicField || hero.heroType == HeroType::Commander) return 0;
  if (BattleHeroExt::IsDead(hero) || HeroStateSvc::IsInState(hero, HeroStateID::StaticAtkSpeed)) return 0;

  const BattleParamDesc& params = *hero.Battle->battleParam;
  const int64_t value = BattleHeroExt::GetPropNoCheck(hero, CSPropIDType::AtkSpeedValue);
  const int64_t levelTerm = params.atkSpeedAdd + int64_t{params.atkSpeedLevelMul} * hero.level;

  // The quotient is not scaled to per mille, so it is nearly always 0; recorded battles depend on it.
  const int64_t rate = BattleHeroExt::GetPropNoCheck(hero, CSPropIDType::AtkSpeedRate) + Div(value, value + levelTerm);
  // Zero leaves before the limits are applied, so an unmodified hero stays at normal speed
  // whatever the limits are. With limits of -500 and 2000, a rate of 2500 becomes 2000 and one of
  // -800 becomes -500.
  if (rate == 0) return 0;
  if (rate > params.atkSpeedModifyMax) return params.atkSpeedModifyMax;
  return static_cast<int32_t>(std::max<int64_t>(rate, params.atkSpeedModifyMin));
}

// Refreshes the rates of one kind of spell and leaves the other kind as it was. CombinedModifyRate
// reads AtkSpeedModifyRate, so UpdateAtkSpeedInfo has to run first for the result to be current.
void UpdateSpellSpeedInfo(BattleHero& hero, const BattleSpell& spell) {
  if (BattleSpellSvc::IsNormalSpell(spell)) {
    hero.NormalSpeed = PerMille + BattleHeroExt::GetExtraNormalAtkRate(hero);
    hero.NormalSpeedModifyRate = CombinedModifyRate(hero.NormalSpeed, hero);
    hero.showAtkSpeedModifyRate = hero.NormalSpeedModifyRate;
  } else {
    hero.CastSpeed = PerMille + BattleHeroExt::GetExtraCastSpeedRate(hero);
    hero.CastSpeedModifyRate = CombinedModifyRate(hero.CastSpeed, hero);
    hero.showAtkSpeedModifyRate = hero.CastSpeedModifyRate;
  }
}

void UpdateTimeLeft(int32_t& timeLeft) {
  // Stops at 0 instead of passing below it; a value that is already 0 or negative is left
  // untouched.
  if (timeLeft > 0) timeLeft = std::max(timeLeft - BattleConst::LogicFrameMs, 0);
}

// True only while the hero is in a jump or knock-back whose recorded caster is someone else; a
// jump by its own skill gives false.
bool CheckHeroAction(const BattleHero& hero) {
  const HeroActionType action = hero.aiData._action;
  return (action == HeroActionType::Jump || action == HeroActionType::KnockBack) &&
         hero.aiData._skillMoveCasterObjid != hero.objId;
}

}  // namespace Brask::BattleLogicUpdate
