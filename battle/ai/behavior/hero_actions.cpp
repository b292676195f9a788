// Where a step writes `_action` itself, it skips the rule for leaving the old action on purpose.
#include "battle/ai/behavior/hero_actions.h"

#include <algorithm>

#include "battle/ai/body.h"
#include "battle/ai/move/walking.h"
#include "battle/ai/select/spell_select.h"
#include "battle/ai/select/target_select.h"
#include "battle/ai/state/movement.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/state/cast_param.h"
#include "battle/world/map/game_time.h"
#include "config/battle/monster_base_desc.h"

namespace Brask::AIHeroBehavior {
namespace {

using namespace AIBody;

// Goes into _forceNoMoveTimeLeft when a pursuit finds itself without a target.
constexpr int32_t kNoTargetHoldMs = 500;

// Milliseconds: `least` plus a draw below `spread`.
struct Interval {
  int32_t least;
  int32_t spread;
};

// Takes one number from the battle's own generator, so adding, dropping or reordering a call
// changes what later draws in that battle get. {100, 400} gives less than 500.
int32_t Draw(BattleHero& hero, Interval interval) { return interval.least + hero.Battle->Random.Next(interval.spread); }

// A cast, or else an order to walk somewhere, comes before whatever the creature would do by itself.
bool HandleCastOrOrder(BattleHero& hero) {
  // True tells the caller that this step is used up and it must return. The cast is tested first,
  // so an order waits until the cast is over.
  if (IsCasting(hero)) return true;
  const auto order = hero.aiData._destination;
  if (order) AIHeroMoveSvc::StartOnlyMove(hero, *order);
  return static_cast<bool>(order);
}

// StartStealthToTarget says whether it took the approach over; the ordinary walk is only the
// fallback.
void Approach(BattleHero& hero) {
  if (!AIHeroMoveSvc::StartStealthToTarget(hero)) AIHeroMoveSvc::StartMoveToTarget(hero);
}

// Whether it stands still although its last order is more than half a second old.
bool IsStuck(const BattleHero& hero) {
  // The limit itself is not yet too long: an order given at 1000 ms counts from 1501 ms on.
  constexpr int32_t kPatienceMs = 500;
  return BattleObjExt::GetLogicTimeMs(*hero.Battle) - hero.aiData._lastStartMoveTargetPosTime > kPatienceMs &&
         hero.MapActor->Velocity().IsNearlyZero();
}

// Leaves the creature in Attacking, standing and turned to its target if it has one. It starts no
// attack: the caller casts, or UpdateAttacking does so in a later step.
void StopToAttack(BattleHero& hero) {
  BattleHeroAIData& ai = hero.aiData;
  ai._action = HeroActionType::Attacking;
  if (ai._moving) AIHeroMoveSvc::StopMove(hero, /*setSpeedToZero=*/true);
  if (ai._targetInView) Face(hero, *ai._targetInView);
}

// The enemy that a normal attack is aimed at becomes the AI target.
void CastAndRetarget(BattleHero& hero, const SpellSelectCastTarget& target, SpellCastParam& cast) {
  HeroAIStartCastSpell(hero, target, cast);
  // Other spells, and normal ones aimed at a friend or at no creature, leave the AI target as it
  // was.
  if (BattleSpellSvc::IsNormalSpell(*cast.spellObj) && target.hero &&
      !BattleHeroSvc::CheckIsFriend(hero, *target.hero)) {
    SetAITarget(hero, target.hero);
  }
}

// A spell may reach farther than the normal attack.
bool TryCastOnTheWay(BattleHero& hero) {
  Maybe<SpellSelectCastTarget> target;
  Shared<SpellCastParam> cast;
  // `target` and `cast` may be read only after this has returned true; the dereferences below rely
  // on it.
  if (!TryCalcCanCastSpell(hero, target, cast)) return false;
  // Stopping turns the creature to its old AI target, so it has to come before the cast, which may
  // choose another one.
  StopToAttack(hero);
  CastAndRetarget(hero, *target, *cast);
  return true;
}

// The trace lines of one caller. Both begin with the creature's id and row; the first ends with the target's id.
struct PursuitLines {
  std::string_view inRange;
  std::string_view noTarget;
};

constexpr PursuitLines kMoveLines{
    .inRange = "AIHeroBehavior.UpdateMove hero {0}-{1} TargetInAttackRange target {2}, change to state Attacking",
    .noTarget = "AIHeroBehavior.UpdateMove hero {0}-{1}  no new move target, stop move"};
constexpr PursuitLines kStealthMoveLines{
    .inRange =
        "AIHeroBehavior.UpdateStealthMove hero {0}-{1} TargetInAttackRange target {2}, change to state Attacking",
    .noTarget = "AIHeroBehavior.UpdateStealthMove hero {0}-{1}  no new move target, stop move"};

// Ends a pursuit that has reached its target, has lost it, or can cast at it.
bool TryEndPursuit(BattleHero& hero, const PursuitLines& lines) {
  // False means that the pursuit goes on and that a target was in view, which lets UpdateMove
  // dereference its target without a test of its own.
  BattleHeroAIData& ai = hero.aiData;
  if (TargetInAttackRange(hero)) {
    // Reads the target without a null test, so TargetInAttackRange must be true only when there is
    // one.
    BATTLE_TRACE(hero.Battle, lines.inRange, hero.objId, hero.DescId, ai._targetInView->objId);
    StopToAttack(hero);
    BattleIOSvc::OnHeroStopMove(*hero.Battle, hero);
    return true;
  }
  // A target out of range ends the pursuit only if a spell can be cast at once.
  if (ai._targetInView) return TryCastOnTheWay(hero);

  ai._forceNoMoveTimeLeft = kNoTargetHoldMs;
  BATTLE_TRACE(hero.Battle, lines.noTarget, hero.objId, hero.DescId);
  ForgetTarget(hero);
  // Unlike StopToAttack, this does not ask for the speed to be set to zero.
  if (ai._moving) AIHeroMoveSvc::StopMove(hero, /*setSpeedToZero=*/false);
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
  return true;
}

// Melee creatures look again sooner, and in every call once they are close.
int32_t DrawRecalcInterval(BattleHero& hero) {
  // Squared, to match GetDistanceSqr and save the root. Positions count thousandths of a map unit,
  // so this is 4 units.
  constexpr int64_t kCloseSqr = 4000 * 4000;
  constexpr Interval kRanged{100, 400};
  constexpr Interval kMeleeAlone{100, 200};
  constexpr Interval kMeleeFar{60, 60};
  constexpr Interval kMeleeClose{15, 15};
  if (hero.rangeType != HeroRangeType::Melee) return Draw(hero, kRanged);

  const auto target = hero.aiData._targetInView;
  Interval range = kMeleeAlone;
  // At a distance of 3000 the square is 9 million, below 16 million, so the next look comes after
  // 15 to 29 ms. A target at exactly 4000 counts as far and gives 60 to 119 ms.
  if (target) range = BattleMapSvc::GetDistanceSqr(hero, *target) < kCloseSqr ? kMeleeClose : kMeleeFar;
  const int32_t interval = Draw(hero, range);
  BATTLE_TRACE(
      hero.Battle, "AIHeroBehavior.UpdateMove hero {0}-{1} pos {2} {3} targetPos {4} {5}, randomRecalcTimeLeft {6}",
      hero.objId, hero.DescId, hero.posX, hero.posZ, target ? target->posX : 0, target ? target->posZ : 0, interval);
  return interval;
}

// True if the target has drifted more than 0.8 units from where the route expected it, or if the
// walker is stuck. A shift of (0.6, 0, 0.6) gives 0.72 against 0.64 and asks for a new route;
// (0.5, 0, 0.5) gives 0.5 and does not.
bool RouteIsStale(const BattleHero& hero, const BattleHero& target) {
  constexpr Fixed64 kDrift = Fixed64::FromDouble(0.8);
  const Fixed64Vector3& plannedFor = hero.aiData._targetInViewOldPos;
  // Zero stands for a position that was not recorded. Without it neither the drift nor a
  // standstill is looked at, and the route is kept.
  if (plannedFor != Fixed64Vector3::zero) {
    return (plannedFor - Pos(target)).SqrMagnitude() > kDrift * kDrift || IsStuck(hero);
  }
  if (BattleLogExtension::TraceOn()) {
    BattleLogExtension::Error(hero.Battle,
                              "AIHeroBehavior.UpdateMove:【ERROR】-> hero:{0}-{1},_targetInViewOldPos is undefine",
                              hero.objId, hero.DescId);
  }
  return false;
}

bool HasEntryWalk(const BattleHero& hero) {
  // Has to come first, because the choice below tells only A from not A and would treat a creature
  // without a side as one of side B.
  if (hero.initSide != BattleSide::SideA && hero.initSide != BattleSide::SideB) return false;
  const MainlandLinePosCfg& lineUp = BattleLinePosSvc::GetMainlandLinePosCfg(*hero.Battle);
  const bool sideA = hero.initSide == BattleSide::SideA;
  return (sideA ? lineUp.enterMapStopDistanceA : lineUp.enterMapStopDistanceB) != 0 && !hero.skipEnter;
}

// One straight step past the path finder, at a slightly uneven speed. Gives the velocity.
Fixed64Vector3 TakeEntryStep(BattleHero& hero, const Fixed64Vector3& stopPos) {
  constexpr int32_t kSpeedSpread = 100;
  const int32_t slowdown = hero.Battle->Random.Next(kSpeedSpread);
  // Half the spread is added and the draw taken off, so the speed varies around its normal value:
  // 3000 thousandths become 2951 to 3050.
  const Fixed64 speed = Fixed64::FromThousandths(BattleHeroExt::GetMoveSpeed(hero) + kSpeedSpread / 2 - slowdown);

  const bool facesBack = hero.facing > 90 && hero.facing < 270;
  // A stop with z 0 gives no point to walk to, so the step follows the facing along the z axis.
  // Facings strictly between 90 and 270 go toward smaller z.
  const Fixed64Vector3 velocity =
      stopPos.z == 0 ? Fixed64Vector3(0, 0, facesBack ? -speed : speed) : (stopPos - Pos(hero)).Normalized() * speed;
  hero.MapActor->ForceSetPosition(velocity, GameTime::LogicTimeOneFrameFixed64);
  // HasPassedStop reads hero.posZ later in the same step, so the hero must first be brought in
  // line with its actor.
  BattleHeroExt::SyncPosFacingFromAIMapActor(hero);

  if (!hero.aiData._moving) {
    BATTLE_TRACE(hero.Battle,
                 "AIHeroBehavior.UpdateEnterMap hero {0}-{1} start move now pos {2} {3} action {4} change _moving true",
                 hero.objId, hero.DescId, hero.posX, hero.posZ, hero.aiData._action);
    // The entry step gives no walking order, so it sets the flag itself. Later code tests the flag
    // to see whether there is a walk to stop.
    hero.aiData._moving = true;
  }
  return velocity;
}

// Side A walks toward greater z and side B toward smaller. posZ counts thousandths, hence the
// factor: a stop at 12.5 is passed by A at 12501 and by B at 12499, while 12500 itself is not past
// it. A stop at or below 0, or a creature of neither side, counts as passed at once.
bool HasPassedStop(const BattleHero& hero, const Fixed64Vector3& stopPos) {
  if (stopPos.z <= 0) return true;
  if (hero.initSide == BattleSide::SideA) return Fixed64(hero.posZ) > stopPos.z * 1000;
  if (hero.initSide == BattleSide::SideB) return Fixed64(hero.posZ) < stopPos.z * 1000;
  return true;
}

// Sends a creature that may not stand at its stop onward in the same step: by stealth if that
// starts, else toward its target, or straight ahead when it has none.
void LeaveCrowdedStop(BattleHero& hero) {
  constexpr Interval kFirstRecalc{300, 200};
  BattleObj& battle = *hero.Battle;
  BattleHeroAIData& ai = hero.aiData;
  BATTLE_TRACE(battle, "AIHeroBehavior.UpdateEnterMap hero {0}-{1} stopPos {2} {3} PosValidCanStand false, need move",
               hero.objId, hero.DescId, hero.posX, hero.posZ);
  for (const Ptr<BattleHero> other : battle.creatures) {
    BATTLE_TRACE(battle, "AIHeroBehavior.UpdateEnterMap hero {0}-{1} nowPos {2} {3}", other->objId, other->DescId,
                 other->posX, other->posZ);
  }

  // Comes before the moves because they depend on the target chosen here.
  SelectAttackEnemy(hero);
  if (AIHeroMoveSvc::StartStealthToTarget(hero)) return;
  // Gives the first walk 300 to 499 ms before UpdateMove decides about it again.
  ai._moveTargetRecalcTimeLeft = Draw(hero, kFirstRecalc);
  if (!ai._targetInView) {
    AIHeroMoveSvc::StartMoveToForword(hero);
    return;
  }
  AIHeroMoveSvc::StartMoveToTarget(hero);
  BATTLE_TRACE(battle, "AIHeroBehavior.UpdateEnterMap hero {0}-{1} move targetPos {2}, _targetInView pos {3}",
               hero.objId, hero.DescId, DestinationText(hero), Pos(*ai._targetInView));
}

void ArriveAtStop(BattleHero& hero, const Fixed64Vector3& velocity) {
  BATTLE_TRACE(hero.Battle, "AIHeroBehavior.UpdateEnterMap hero {0}-{1} arrive stopPos {2} {3}, change state idle",
               hero.objId, hero.DescId, hero.posX, hero.posZ);
  // Idle is set before anything else, so that what follows picks its new action from there and a
  // return below leaves a valid one.
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
  if (!hero.MapActor->IsInMap()) return;
  if (!AIHeroMoveSvc::PosValidCanStand(hero, Pos(hero), AIHeroMoveSvc::StandTolerance, /*ignoreNoBlock=*/true,
                                       BattleSide::None)) {
    LeaveCrowdedStop(hero);
    return;
  }

  // Run at once, so that the creature does not stand for a frame between the entry and its first
  // action.
  UpdateIdle(hero);
  // A walk that follows at once starts at full speed.
  if (hero.aiData._action == HeroActionType::MoveToTargetPos) hero.MapActor->ForceSetVelocity(velocity);
}

void DropOrder(BattleHero& hero) {
  // Cleared together with the action; otherwise HandleCastOrOrder would start the same walk again
  // from the next idle step.
  hero.aiData._destination = nullptr;
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
}

}  // namespace

// Repeated each frame until the creature has passed its stop. One that has no entry walk, is on
// the map and is not being held goes straight to Idle; if any of these fails, the walking part
// runs.
void UpdateEnterMap(BattleHero& hero) {
  AIMapActor& actor = *hero.MapActor;
  if (!HasEntryWalk(hero) && actor.IsInMap() && hero.aiData._forceNoMoveTimeLeft <= 0) {
    BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
    BATTLE_TRACE(hero.Battle, "AIHeroBehavior.UpdateEnterMap hero {0}-{1} is in map, pos {2} {3}, change state idle",
                 hero.objId, hero.DescId, hero.posX, hero.posZ);
    return;
  }

  const Fixed64Vector3 stopPos = *hero.enterMapStopPos;
  // A creature that cannot move takes no step and draws no random number, but is still tested for
  // arrival below.
  const Fixed64Vector3 velocity = AIHeroMoveSvc::CanMove(hero) ? TakeEntryStep(hero, stopPos) : Fixed64Vector3::zero;
  // The map is told of the position only once that lies on it, as the entry may begin outside.
  if (const Vec3Ref pos = LivePos(hero); IsOnMap(*hero.Battle, *pos)) AIMapSvc::ChangePosition(actor, *pos);
  if (HasPassedStop(hero, stopPos)) ArriveAtStop(hero, velocity);
}

void UpdateIdle(BattleHero& hero) {
  if (HandleCastOrOrder(hero)) return;
  if (!BattleHeroExt::GetCanSelectAiTarget(hero)) SelectAttackEnemy(hero);

  BattleHeroAIData& ai = hero.aiData;
  if (!ai._targetInView) {
    // An enemy exists, but has not entered the map yet.
    if (ai._nearestEnemyTarget && !AIHeroMoveSvc::StartStealthToTarget(hero)) AIHeroMoveSvc::StartMoveToForword(hero);
  } else if (TargetInAttackRange(hero)) {
    // Only the action changes here; the attack itself is left to UpdateAttacking in the next step.
    ai._action = HeroActionType::Attacking;
  } else if (!TryCastOnTheWay(hero)) {
    Approach(hero);
  }
}

void UpdateMove(BattleHero& hero) {
  if (HandleCastOrOrder(hero)) return;

  BattleHeroAIData& ai = hero.aiData;
  // Kept for the comparison at the end: a changed target needs a new route, however fresh the old
  // one is.
  const auto oldTarget = ai._targetInView;
  if (oldTarget && BattleHeroExt::IsDead(*oldTarget)) {
    // With both timers at zero this same step can choose another target and plan the way to it, so
    // the creature need not stop in between.
    ai._moveTargetRecalcTimeLeft = 0;
    ai._selectTargetTimeLeft = 0;
    BATTLE_TRACE(hero.Battle, "AIHeroBehavior.UpdateMove hero {0}-{1} pos {2} {3} target is dead", hero.objId,
                 hero.DescId, hero.posX, hero.posZ);
  }
  BATTLE_TRACE(hero.Battle, "AIHeroBehavior.UpdateMove hero {0}-{1} pos {2} {3} Velocity {4}", hero.objId, hero.DescId,
               hero.posX, hero.posZ, hero.MapActor->Velocity().Magnitude());
  if (CheckNeedSelectTarget(hero)) SelectAttackEnemy(hero);
  // Targets may change in any step, but the route and the end of the walk are considered only when
  // this timer has run out.
  if (ai._moveTargetRecalcTimeLeft != 0) return;

  // Drawn before the decision, so also when the walk ends here.
  ai._moveTargetRecalcTimeLeft = DrawRecalcInterval(hero);
  const auto target = ai._targetInView;
  if (TryEndPursuit(hero, kMoveLines)) return;
  if (target != oldTarget || RouteIsStale(hero, *target)) Approach(hero);
}

void UpdateAttacking(BattleHero& hero) {
  if (HandleCastOrOrder(hero)) return;

  BattleHeroAIData& ai = hero.aiData;
  const auto oldTarget = ai._targetInView;
  // A target out of range should not have to be kept until the selection timer runs out.
  if (!TargetInAttackRange(hero)) ai._selectTargetTimeLeft = 0;
  SelectAttackEnemy(hero);
  DoMoribundStateFilter(hero);
  // Turns only for a new target, not again in each step.
  if (ai._targetInView && ai._targetInView != oldTarget) Face(hero, *ai._targetInView);

  // Cleared right before the search for a spell, whereas the idle and walking steps leave this
  // countdown running.
  ai._tryCalcSelectSpellTimeLeft = 0;
  Maybe<SpellSelectCastTarget> target;
  Shared<SpellCastParam> cast;
  if (TryCalcCanCastSpell(hero, target, cast)) {
    // The spell found is dropped and the action stays Attacking, so the next step searches again.
    // The squares are compared, so a speed of exactly 1 is slow enough.
    if (hero.MapActor->Velocity().SqrMagnitude() > 1) return;  // Still sliding.
    BATTLE_TRACE(hero.Battle, "AIHeroBehavior.UpdateAttacking hero {0}-{1} spell {2}", hero.objId, hero.DescId,
                 cast->SpellId());
    CastAndRetarget(hero, *target, *cast);
  } else if (!ai._targetInView) {
    BATTLE_TRACE(hero.Battle, "AIHeroBehavior.UpdateAttacking hero {0} no target, change to state Idle", hero.objId);
    ai._action = HeroActionType::Idle;
  } else if (!TargetInAttackRange(hero)) {
    // Reached with a living choice of target but no usable spell and too great a distance, so the
    // creature walks again.
    Approach(hero);
  }
}

void UpdateOnlyMove(BattleHero& hero) {
  // HandleCastOrOrder is not used here, because it would start the order afresh in each step.
  if (IsCasting(hero)) return;
  const auto order = hero.aiData._destination;
  if (!order || order->needReturnIdle) {
    DropOrder(hero);
    return;
  }

  // In 64 bits, because the square can outgrow 32: a radius of 50000 gives 2.5 billion.
  const int64_t radius = order->checkRadius;
  if (BattleMapSvc::GetDistanceSqr(hero.posX, hero.posZ, order->posX, order->posZ) > radius * radius) {
    // A walk under way is left alone; the order is given again only when the creature has come to
    // a standstill.
    if (IsStuck(hero)) AIHeroMoveSvc::StartOnlyMove(hero, *order);
    return;
  }

  if (hero.aiData._moving) {
    AIHeroMoveSvc::StopMove(hero, /*setSpeedToZero=*/true);
    BattleIOSvc::OnHeroStopMove(*hero.Battle, hero);
  }
  // With another arrival action the order is kept, and the creature waits at the spot in OnlyMove.
  if (order->arriveAction != ArrivePosAction::FaceForwardAndIdle) return;
  const bool sideB = hero.initSide == BattleSide::SideB;
  // The point to face is one unit ahead of the creature itself: toward smaller z for side B,
  // toward greater z otherwise.
  hero.MapActor->SetAlignWithTarget(Pos(hero) + (sideB ? Fixed64Vector3::back : Fixed64Vector3::forward));
  DropOrder(hero);
}

void UpdateStealthMove(BattleHero& hero) {
  if (HandleCastOrOrder(hero)) return;
  // A creature that can be selected in spite of stealth gains nothing by sneaking. Idle chooses a
  // new way to approach in the next step.
  if (HeroStateSvc::CanSelectedWithStealth(hero, /*caster=*/nullptr)) {
    hero.aiData._action = HeroActionType::Idle;
    return;
  }

  if (CheckNeedSelectTarget(hero)) SelectAttackEnemy(hero);
  // The sneaking walk advances only while the pursuit goes on.
  if (!TryEndPursuit(hero, kStealthMoveLines)) AIHeroMoveSvc::UpdateStealth(hero);
}

void UpdateEnterMap108Boss(BattleHero& hero) {
  const MonsterBaseDesc& row = MonsterBaseDescMgr::Instance().Require(hero.DescId);
  // Comes before the search for an enemy, so that the nearest one is sought from the new spot.
  BattleMapSvc::ForceSetPosition(
      hero, Vec3Ref(GameUtils::IntFloatToFixedPos(row.afterStopForcePosX, row.afterStopForcePosZ)));
  // Starts a full interval, so that the choice made here is not due for renewal at once.
  hero.aiData._selectTargetTimeLeft = SelectTargetIntervalMs;
  const auto enemy = AIHeroTargetSelect::HeroSelectAITargetNearEnemy(hero);
  if (!enemy) {
    hero.aiData._nearestEnemyTarget = nullptr;
    return;
  }

  BATTLE_TRACE(hero.Battle, "AIHeroBehavior.SelectAttackEnemy hero {0}-{1} select near enemy", hero.objId, hero.DescId);
  SetAITarget(hero, enemy);
  // Acts on the new target in this same call. Without an enemy the boss is moved, but no idle step
  // runs.
  UpdateIdle(hero);
}

void DealFacing(BattleHero& hero) {
  constexpr int32_t kTurningBossId = 20020;
  constexpr int32_t kTowardSideA = 180;
  constexpr int32_t kDegreesPerStep = 5;
  if (hero.DescId != kTurningBossId || hero.facing == kTowardSideA) return;
  // The clamp keeps the turn from passing its goal: 172 becomes 177, 177 becomes 180, and 350
  // becomes 345.
  hero.MapActor->SetFacing(hero.facing + std::clamp(kTowardSideA - hero.facing, -kDegreesPerStep, kDegreesPerStep));
}

}  // namespace Brask::AIHeroBehavior
