/*
 * Runs one AI step for a creature: it gives up a target that is no longer valid, counts the timers
 * down, removes the creature if there is a reason to, and otherwise hands over to the step of its
 * current action. The steps share their state through hero.aiData; a step that writes _action
 * thereby chooses what the next call runs. Commanders get a shorter step that only counts down and
 * casts. The check for the end of a revival stands apart, and Update does not call it.
 */
#include "battle/ai/behavior/hero_behavior.h"

#include "battle/ai/behavior/hero_actions.h"
#include "battle/ai/body.h"
#include "battle/ai/move/charge.h"
#include "battle/ai/move/skill_moves.h"
#include "battle/ai/move/walking.h"
#include "battle/ai/select/spell_select.h"
#include "battle/ai/select/target_select.h"
#include "battle/ai/state/movement.h"
#include "battle/buff/effect/revival/moribund.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/state/cast_param.h"

namespace Brask {
namespace {

using namespace AIBody;
using BattleLogicUpdate::UpdateTimeLeft;

// How long a creature stays put after losing its target, in milliseconds.
constexpr int32_t kHoldDuringCastMs = 500;
constexpr int32_t kHoldMs = 200;

// Must run once per frame for each creature, or its holds, searches and lifetime run out too
// early. Both Update functions begin their countdown here.
void CountDownSharedTimers(BattleHero& hero) {
  BattleHeroAIData& ai = hero.aiData;
  UpdateTimeLeft(ai._selectTargetTimeLeft);
  UpdateTimeLeft(ai._forceNoMoveTimeLeft);
  UpdateTimeLeft(ai._skillMoveTimeLeft);
  UpdateTimeLeft(ai._moveTargetRecalcTimeLeft);
  UpdateTimeLeft(ai._tryCalcSelectSpellTimeLeft);
  UpdateTimeLeft(hero.survieTime);
}

// A transformed enemy lasts only while the one that it was still has somebody to fight.
bool TransformationIsOver(const BattleHero& hero) {
  // Without a known original there is no side to judge by, so the creature stays.
  if (!hero.isTransformSummon || !hero.originalHero) return false;
  const int32_t opposed = hero.originalHero->initSide == BattleSide::SideA ? BattleSide::SideB : BattleSide::SideA;
  return AIHeroTargetSelect::AliveHeroNoCheckBySide(*hero.Battle, opposed).empty();
}

// The first reason that applies wins: a creature whose time is up and whose creator is dead goes
// as SurvieTimeLimit.
HeroDieReason ReasonForRemoval(const BattleHero& hero) {
  const BattleHeroAIData& ai = hero.aiData;
  // The flag is needed because a creature without a time limit may also have 0 here.
  if (hero.isHaveSurvieTime && hero.survieTime == 0) return HeroDieReason::SurvieTimeLimit;
  if (ai._vehicleData && ai._vehicleData->vehicle->isDead) return HeroDieReason::VehicleDead;
  if (ai._destoryOnOwnerDie == 1 && hero.creator && hero.creator->isDead) return HeroDieReason::CreatorDie;
  if (!TransformationIsOver(hero)) return HeroDieReason::None;

  BATTLE_TRACE(hero.Battle, "AIHeroBehavior.Update transform summon {0}-{1} early return: no enemies remain",
               hero.objId, hero.DescId);
  return HeroDieReason::SKillRemove;
}

// Runs a single step. Should that step change _action, the new action waits for the next frame,
// unless the step itself calls the other one, as arriving on the map does with UpdateIdle. Actions
// not listed do nothing.
void RunAction(BattleHero& hero) {
  using namespace AIHeroBehavior;
  switch (hero.aiData._action) {
    case HeroActionType::EnterMap: return UpdateEnterMap(hero);
    case HeroActionType::Idle: return UpdateIdle(hero);
    case HeroActionType::MoveToTargetPos: return UpdateMove(hero);
    case HeroActionType::Attacking: return UpdateAttacking(hero);
    case HeroActionType::Charge: return UpdateCharge(hero);
    case HeroActionType::Jump: return UpdateJump(hero);
    case HeroActionType::KnockBack: return UpdateKnockBack(hero);
    case HeroActionType::Fly: return UpdateFly(hero);
    case HeroActionType::OnlyMove: return UpdateOnlyMove(hero);
    case HeroActionType::Stealth: return UpdateStealthMove(hero);
    case HeroActionType::ForceMove: return UpdateForceMove(hero);
    default: return;
  }
}

bool RevivalConditionHolds(BattleHero& hero, const RevivingInfo& revival) {
  const auto buff = SpellBuffSvc::GetBuff(hero, revival.buffId);
  // If the buff is gone or has no caster, the creature stands in as its own caster.
  BattleHero& caster = buff && buff->caster ? *buff->caster : hero;
  return SpellConditionSvc::CheckCasterTargetCondition(*hero.Battle, caster, &hero, revival._revivingCondId,
                                                       revival._revivingCondParam1, revival._revivingCondParam2,
                                                       nullptr);
}

void MoveOntoRandomSummon(BattleHero& hero) {
  // Without summons it stays where it is, and no random number is drawn.
  if (hero.summons.empty()) return;
  const int32_t index = hero.Battle->Random.Next(0, Count(hero.summons));
  BattleMapSvc::ForceSetPosition(hero, LivePos(*hero.summons[index]));
}

}  // namespace

namespace AIHeroBehavior {

void Update(BattleHero& hero) {
  // A hold that the target check starts loses its first frame at once.
  CheckTargetInvalid(hero);
  // Comes before the test for removal, so that a lifetime which runs out in this frame ends the
  // creature in this frame.
  CountDownSharedTimers(hero);
  UpdateTimeLeft(hero.aiData._skillForceMoveTimeLeft);

  if (const HeroDieReason reason = ReasonForRemoval(hero); reason != HeroDieReason::None) {
    BattleHeroSvc::RemoveHero(hero, reason);
    return;
  }
  if (CheckMoribundFinish(hero)) BuffEffectMoribundInfo::DoMoribundIsFinish(*hero.Battle, hero);
  // The rider is moved first, so that its action works with this frame's position.
  if (hero.aiData._vehicleData) UpdatePosByVehicle(hero);
  RunAction(hero);
}

// Tells the skill movements from ordinary walking. CheckTargetInvalid relies on it to let a
// charge, jump or push run its course even if the target dies meanwhile.
bool CheckInMoveAction(const BattleHero& hero) {
  const HeroActionType action = hero.aiData._action;
  return action == HeroActionType::Charge || action == HeroActionType::Jump || action == HeroActionType::KnockBack ||
         action == HeroActionType::Fly || action == HeroActionType::ForceMove;
}

void CheckTargetInvalid(BattleHero& hero) {
  BattleHeroAIData& ai = hero.aiData;
  const auto target = ai._targetInView;
  if (!target || CheckInMoveAction(hero)) return;
  if (!target->isDead && HeroStateSvc::CanSelected(*target)) return;

  // A cast aimed at the lost target goes on: the target is kept and only a hold is set, which is
  // renewed in each call while this lasts.
  if (IsCasting(hero) && hero.spellCastingInst._castParam->selectTarget == target) {
    ai._forceNoMoveTimeLeft = kHoldDuringCastMs;
    return;
  }
  if (ai._action == HeroActionType::MoveToTargetPos) return;  // The walking step finds a new one without stopping.

  ai._forceNoMoveTimeLeft = kHoldMs;
  BATTLE_TRACE(hero.Battle, "AIHeroBehavior.targetInvalid hero {0}-{1}  target {2} invalid", hero.objId, hero.DescId,
               target->objId);
  ForgetTarget(hero);
  // A creature that stands keeps its action; only one that was moving is stopped and sent back to
  // Idle.
  if (!ai._moving) return;
  AIHeroMoveSvc::StopMove(hero, /*setSpeedToZero=*/false);
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
}

// More than a question: each call takes a frame off the time left, so it must be asked once per
// frame.
bool CheckMoribundFinish(BattleHero& hero) {
  if (!hero.MoribundInfos || !HeroStateSvc::IsInState(hero, HeroStateID::MoribundState)) return false;
  UpdateTimeLeft(hero.MoribundInfos->moribundSustainTime);
  return hero.MoribundInfos->moribundSustainTime < 1;
}

void UpdatePosByVehicle(BattleHero& hero) {
  const auto ride = hero.aiData._vehicleData;
  const BattleHero& vehicle = *ride->vehicle;
  // The seat offset belongs to a vehicle with facing 0 and turns along with it. Facing 90 passes
  // 270; facing 0 passes a full turn, which changes nothing.
  const Fixed64Vector3 offset =
      GameUtils::RotateAboutPoint2DDegrees(ride->offsetVec, Fixed64Vector3::zero, 360 - vehicle.facing);
  BattleMapSvc::ForceSetPosition(hero, Vec3Ref(Pos(vehicle) + offset));

  // A rider turns even in states that forbid turning.
  const auto castTarget = hero.spellCastingInst._selectHero;
  // The target of the rider's own cast comes first, then the vehicle's target; with neither, the
  // rider looks where the vehicle does.
  if (const auto watched = castTarget ? castTarget : vehicle.aiData._targetInView) {
    hero.MapActor->SetAlignWithTarget(Pos(*watched));
  } else {
    hero.MapActor->SetFacing(vehicle.facing);
  }
}

// Each call also moves the revival forward by a frame, so it must not be asked twice in one. True
// means that the wait is over.
bool CheckRevivingFinish(BattleHero& hero) {
  const auto revival = hero.RevivingInfo;
  if (!revival || !HeroStateSvc::IsInState(hero, HeroStateID::RevivingState)) return false;

  int32_t timeLeft = revival->_revivingSustainTime;
  // A negative value means that there is no condition to test, or none any more.
  if (revival->_revivingCondMoment >= 0) {
    const bool holds = RevivalConditionHolds(hero, *revival);
    // An initial value of 1 asks for a single test, so the condition is switched off after its
    // first use, whatever the result.
    if (revival->_revivingCondInitMoment == 1) revival->_revivingCondMoment = -1;
    if (!holds) {
      // A failed condition ends the wait at once. The -1 in the count marks this end apart from a
      // wait that simply ran out.
      timeLeft = 0;
      revival->_revivingCount = -1;
    }
  }
  UpdateTimeLeft(timeLeft);
  revival->_revivingSustainTime = timeLeft;

  // With 300 here, the move comes in the first call that leaves 300 or less. Setting -1 afterwards
  // keeps it from happening again.
  if (revival->_needChangePos > 0 && revival->_needChangePos >= timeLeft) {
    MoveOntoRandomSummon(hero);
    revival->_needChangePos = -1;
  }
  if (revival->_lateHidView > 0) {
    // Has its own countdown. Once it is used up the test above fails, so the state is added a
    // single time.
    UpdateTimeLeft(revival->_lateHidView);
    if (revival->_lateHidView < 1) HeroStateSvc::AddState(hero, HeroStateID::HideShow);
  }
  return timeLeft < 1;
}

}  // namespace AIHeroBehavior

void AICommanderBehavior::Update(BattleHero& hero) {
  CountDownSharedTimers(hero);

  Maybe<SpellSelectCastTarget> target;
  Shared<SpellCastParam> cast;
  // Without a spell the action stays as it is.
  if (!AIHeroBehavior::TryCalcCanCastSpell(hero, target, cast)) return;
  // Unlike TryCastOnTheWay, this neither stops nor turns the commander, and the AI target is left
  // alone.
  hero.aiData._action = HeroActionType::Attacking;
  AIHeroBehavior::HeroAIStartCastSpell(hero, *target, *cast);
}

}  // namespace Brask
