/*
 * Turns movement orders into walks and decides whether a body may stand at a point. The walking
 * orders check that the creature is free to move, choose a destination and pass it to `WalkTo`,
 * which sets the stored destination, the map actor and `_moving` together. An attack walk takes
 * its destination from `SelectMoveTargetPos`, which tries the straight line, then a ring around
 * the target, then the target's own place. Stealth differs: its order only sets the action, and
 * `UpdateStealth` then shifts the creature itself, one step per call.
 */
#include "battle/ai/move/walking.h"

#include "battle/ai/body.h"
#include "battle/ai/move/ring_search.h"
#include "battle/ai/select/target_select.h"
#include "battle/ai/state/movement.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/io/view_outputs.h"
#include "battle/world/map/game_time.h"
#include "config/world/mainland_linepos_desc.h"

namespace Brask::AIHeroMoveSvc {
namespace {

using namespace AIBody;

constexpr int32_t kForwardWalk = 3;  // Map units.

bool TakesOrders(BattleHero& hero) { return CanMove(hero) && !IsCasting(hero); }

// Does not touch `_action`, so the caller has to set the action that goes with the walk.
void WalkTo(BattleHero& hero, const Vec3Ref& pos) {
  hero.aiData._targetMovePos = pos;
  hero.MapActor->MoveTo(pos);
  hero.aiData._moving = true;
}

// Expects a point that is already clamped. The creature's own body is left out by its id, and
// bodies that block nobody are ignored.
bool IsGoodDestination(BattleHero& hero, const Fixed64Vector3& pos) {
  return AIMapSvc::IsWalkalbePos(*hero.Battle->_game, *hero.MapActor, pos) &&
         PosValidCanStand(hero, pos, StandTolerance, /*ignoreNoBlock=*/true, BattleSide::None) &&
         BattleMapSvc::CheckBossSpacePosVaild(hero, pos);
}

// Starts just inside the point where the bodies would touch, and steps back while the target stays within reach.
Maybe<Fixed64Vector3> FindOnLineToTarget(BattleHero& hero, const BattleHero& target) {
  constexpr int32_t kTries = 5;
  constexpr Fixed64 kOverlap = Fixed64::FromDouble(0.2);
  constexpr Fixed64 kShortStep = Fixed64::FromDouble(0.2);
  constexpr Fixed64 kShortestWalk = Fixed64::FromDouble(0.1);

  const Fixed64Vector3 from = Pos(hero);
  const Fixed64Vector3 to = Pos(target);
  const Fixed64 reach = Fixed64::FromThousandths(BattleHeroSvc::GetHeroAttackDist(hero) + target.ModelRadius);
  const Fixed64Vector3 dir = (to - from).Normalized();
  // Distance between the centres, less both radii, plus the overlap. Centres 5 units apart with
  // radii of 500 each give 5 - 1 + 0.2 = 4.2.
  Fixed64 walk = (to - from).Magnitude() - Fixed64::FromThousandths(hero.ModelRadius + target.ModelRadius) + kOverlap;
  // The step is fixed before the loop. From 4.2 the tries are 4.2, 3.7, 3.2 and so on, while a
  // walk of 1 unit or less shrinks by 0.2 so that it still gets several tries.
  const Fixed64 step = walk <= 1 ? kShortStep : Fixed64::Half;

  // Creatures that already touch start at 0.2 or less and soon run out of tries, which leaves the
  // choice to the ring search.
  for (int32_t tries = 0; tries < kTries && walk > kShortestWalk; ++tries, walk -= step) {
    Fixed64Vector3 point = from + dir * walk;
    AIMapSvc::AdjustiToValidPos(*hero.Battle->_game, point);
    // Measured after the clamp, since that can shift the point. With an attack distance of 1000
    // and a target radius of 500 the reach is 1.5, so in the example 3.7 passes (1.3 away) and 3.2
    // ends the search (1.8 away). Shorter walks would only end farther from the target.
    if ((to - point).SqrMagnitude() > reach * reach) break;
    if (IsGoodDestination(hero, point)) return point;
  }
  return std::nullopt;
}

}  // namespace

// Both the `ForBitMove` property and the forced stop block movement from 1 upwards; 0 or less
// leaves the creature free.
bool CanMove(BattleHero& hero) {
  return hero.heroType != HeroType::Base && BattleHeroExt::GetMoveSpeed(hero) != 0 &&
         !HeroStateSvc::IsInNoMoveState(hero) && BattleHeroExt::GetPropNoCheck(hero, CSPropIDType::ForBitMove) <= 0 &&
         hero.aiData._forceNoMoveTimeLeft < 1;
}

void StartMoveToTarget(BattleHero& hero) {
  if (!TakesOrders(hero)) return;
  BattleObj& battle = *hero.Battle;
  BattleHeroAIData& ai = hero.aiData;
  if (!ai._targetInView) {
    BattleLogExtension::Error(battle, "AIHeroMoveSvc.StartMoveToTarget hero {0}-{1} no target", hero.objId,
                              hero.DescId);
    return;
  }

  BattleHero& target = *ai._targetInView;
  ai._action = HeroActionType::MoveToTargetPos;
  DropFacingTarget(hero);
  const Vec3Ref pos = SelectMoveTargetPos(hero, target);
  // Read after the destination is chosen, because the last fallback there can shift the target.
  ai._targetInViewOldPos = Pos(target);
  ai._lastStartMoveTargetPosTime = BattleObjExt::GetLogicTimeMs(battle);
  WalkTo(hero, pos);
  BATTLE_TRACE(battle,
               "AIHeroMoveSvc.StartMoveToTarget hero {0}-{1} from pos {2} {3} to pos {4} target hero {5}-{6} target "
               "hero pos {7} {8}",
               hero.objId, hero.DescId, hero.posX, hero.posZ, *pos, target.objId, target.DescId, target.posX,
               target.posZ);
  BattleIOSvc::OnHeroStartMove(battle, hero, *pos);
}

Vec3Ref SelectMoveTargetPos(BattleHero& hero, BattleHero& target) {
  if (const auto onLine = FindOnLineToTarget(hero, target)) return Vec3Ref(*onLine);

  const GameApp& game = *hero.Battle->_game;
  // The ring's radius is the sum of both radii, where the bodies just touch. The test clamps the
  // point in place, so what it judges is the clamped position.
  const auto onRing = NearestOnRing(
      hero, Pos(target), hero.ModelRadius + target.ModelRadius,
      [&](Fixed64Vector3& point) { return IsGoodDestination(hero, AIMapSvc::AdjustiToValidPos(game, point)); });
  if (onRing) return Vec3Ref(*onRing);

  // The clamp moves the target itself; recorded battles depend on it.
  const Vec3Ref targetPos = LivePos(target);
  AIMapSvc::AdjustiToValidPos(game, *targetPos);
  return targetPos;
}

// Walks along z only, towards the side where the nearest enemy stands; an enemy at the same z
// counts as ahead in the positive direction.
void StartMoveToForword(BattleHero& hero) {
  if (!TakesOrders(hero)) return;
  const auto enemy = AIHeroTargetSelect::HeroSelectAITargetNearEnemy(hero);
  if (!enemy) return;

  BattleObj& battle = *hero.Battle;
  const int32_t sign = enemy->posZ >= hero.posZ ? 1 : -1;
  const int32_t attackDist = BattleHeroSvc::GetHeroAttackDist(hero);
  // Stops the advance within one attack distance of the far edge. With an area of 20000 and a
  // distance of 3000, no walk starts above 17000 going up or below 3000 going down.
  const bool nearAreaEnd = sign > 0 ? hero.posZ > battle.lineposDesc->battleAreaZ - attackDist : hero.posZ < attackDist;
  if (nearAreaEnd) return;

  hero.aiData._action = HeroActionType::MoveToTargetPos;
  DropFacingTarget(hero);
  // Tries 3, 2, 1 and finally 0 units, so near the edge the walk gets shorter and may end on the
  // spot. The action is already set by then, even if no point is on the map.
  for (int32_t length = kForwardWalk; length >= 0; --length) {
    const Fixed64Vector3 pos = Pos(hero) + Fixed64Vector3::forward * Fixed64(length * sign);
    if (!IsOnMap(battle, pos)) continue;

    WalkTo(hero, Vec3Ref(pos));
    BATTLE_TRACE(battle, "AIHeroMoveSvc.StartMoveToForword hero {0}-{1} pos {2}", hero.objId, hero.DescId, pos);
    BattleIOSvc::OnHeroStartMove(battle, hero, pos);
    return;
  }
}

void StartOnlyMove(BattleHero& hero, const MoveToPosParam& toPosParam) {
  if (!TakesOrders(hero)) return;

  BattleObj& battle = *hero.Battle;
  const Vec3Ref pos(GameUtils::IntFloatToFixedPos(toPosParam.posX, toPosParam.posZ));
  hero.aiData._action = HeroActionType::OnlyMove;
  hero.aiData._lastStartMoveTargetPosTime = BattleObjExt::GetLogicTimeMs(battle);
  // Needs no target creature: the actor is aligned with the destination, before the walk begins.
  if (BattleHeroExt::NeedTurnOnMoveAttack(hero)) hero.MapActor->SetAlignWithTarget(*pos);
  WalkTo(hero, pos);
  BATTLE_TRACE(battle, "AIHeroMoveSvc.StartOnlyMove hero {0}-{1} from pos {2} {3} to pos {4}", hero.objId, hero.DescId,
               hero.posX, hero.posZ, *pos);
  BattleIOSvc::OnHeroStartMove(battle, hero, *pos);
}

bool StartStealthToTarget(BattleHero& hero) {
  if (!TakesOrders(hero) || !hero.aiData._targetInView) return false;
  // Without a caster the query asks about stealth in general. A creature that can be selected that
  // way is not hidden, so the order is refused.
  if (HeroStateSvc::CanSelectedWithStealth(hero, /*caster=*/nullptr)) return false;
  hero.aiData._action = HeroActionType::Stealth;
  return true;
}

void UpdateStealth(BattleHero& hero) {
  if (!TakesOrders(hero)) return;
  const auto target = hero.aiData._targetInView;
  if (!target) {
    BattleLogExtension::Error(hero.Battle, "AIHeroMoveSvc.StartStealth hero {0}-{1} no target", hero.objId,
                              hero.DescId);
    return;
  }

  Face(hero, *target);
  const Fixed64Vector3 pos = Pos(hero);
  const Fixed64Vector3 velocity = (Pos(*target) - pos).Normalized() * BattleHeroExt::GetMoveSpeedFixed(hero);
  // Speed times the length of one logic step gives the shift for this call, so the pace depends on
  // one call per step.
  BattleMapSvc::ForceSetPosition(hero, Vec3Ref(pos + velocity * GameTime::LogicTimeMoveFixed64));
}

// The stored destination stays as it was; only the actor and the flag change.
void StopMove(BattleHero& hero, bool setSpeedToZero) {
  hero.MapActor->StopMove(setSpeedToZero);
  hero.aiData._moving = false;
}

// Overwrites the time left, so a shorter stop replaces a longer one and 0 lifts it.
void SetForceNoMoveTime(BattleHero& hero, int32_t timeMs) { hero.aiData._forceNoMoveTimeLeft = timeMs; }

bool CheckPosCanStand(const BattleObj& battle, const Fixed64Vector3& pos, int32_t checkRadius,
                      int32_t permitOverDistance, uint32_t ignoreObjId, bool ignoreNoBlock, int32_t ignoreSide) {
  if (!IsOnMap(battle, pos)) return false;

  const int32_t x = pos.x.AsThousandths();
  const int32_t z = pos.z.AsThousandths();
  for (const Ptr<BattleHero> creature : battle.creatures) {
    const BattleHero& other = *creature;
    // Radii of 500 and 500 with 100 permitted give a limit of 900: a body 900 away still blocks,
    // one 901 away does not. The limit is 64 bits wide so that its square does not overflow.
    const int64_t limit = checkRadius + other.ModelRadius - permitOverDistance;
    if (BattleMapSvc::GetDistanceSqr(x, z, other.posX, other.posZ) > limit * limit) continue;

    const bool ignored = other.objId == ignoreObjId || (ignoreNoBlock && other.noBlock) ||
                         (ignoreSide > 0 && other.fightSide == ignoreSide);
    if (!ignored && HasBody(other)) return false;
  }
  return true;
}

bool PosValidCanStand(const BattleHero& hero, const Fixed64Vector3& pos, int32_t permitOverDistance, bool ignoreNoBlock,
                      int32_t ignoreSide) {
  return CheckPosCanStand(*hero.Battle, pos, hero.ModelRadius, permitOverDistance, hero.objId, ignoreNoBlock,
                          ignoreSide);
}

bool PosValidCanStand(const BattleObj& battle, int32_t checkRadius, const Fixed64Vector3& pos) {
  // No creature is asking, so no own body is excluded by a real id. With no overlap permitted,
  // even bodies that exactly touch are refused.
  return CheckPosCanStand(battle, pos, checkRadius, /*permitOverDistance=*/0, /*ignoreObjId=*/0, /*ignoreNoBlock=*/true,
                          BattleSide::None);
}

}  // namespace Brask::AIHeroMoveSvc
