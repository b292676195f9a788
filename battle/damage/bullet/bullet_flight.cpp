// The flight of bullets, their hits and their end.
#include <algorithm>

#include "battle/buff/rules/buff_event.h"
#include "battle/damage/bullet/bullet_control.h"
#include "battle/damage/bullet/bullet_curve.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/cast/hit_targets.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/ai_map_svc.h"
#include "battle/world/map/game_time.h"
#include "core/containers/list.h"
#include "core/math/game_utils.h"

namespace Brask::BattleSpellBulletControl {
namespace {

// What one sub-step reports up to UpdateBullet, which alone removes bullets; the flight functions
// never touch the list.
enum class Flight { GoesOn, Ends };

Fixed64Vector3 RecordedPos(const EffectTarget& target) {
  return GameUtils::IntFloatToFixedPos(target.posX, target.posZ);
}

// The recorded position goes along with the creature, so the hit still has a place when the target
// has no creature.
void HitOwnTarget(BattleObj& battle, BattleHero& owner, BattleBulletObj& bullet, int32_t hitIndex) {
  const EffectTarget& target = *bullet._attackTarget;
  BulletHitTargetOnPos(battle, owner, bullet, target.hero, target.posX, target.posZ, hitIndex);
}

// A bullet that starts outside the valid area is free until it has entered it.
bool HasLeftTheMap(const BattleObj& battle, BattleBulletObj& bullet) {
  const bool isInside = AIMapSvc::IsValidPos(*battle._game, *bullet._pos, battle.polygonVertex.get());
  // The flag is set on the first valid position and never cleared here, so the bullet ends on the
  // first step outside after that.
  if (isInside) bullet.inCell = true;
  return bullet.inCell && !isInside;
}

// A followed creature is struck at six tenths of its height.
Fixed64Vector3 CurveEnd(const BattleBulletObj& bullet) {
  // Without following, or without a creature, the curve ends at the recorded position.
  const auto followed = bullet._isFollowTarget ? bullet._attackTarget->hero : nullptr;
  if (!followed) return RecordedPos(*bullet._attackTarget);

  Fixed64Vector3 end = GameUtils::IntFloatToFixedPos(followed->posX, followed->posZ);
  // The height is in thousandths, so the divisor holds both scales: a ModelHeight of 2000 gives
  // 2000 * 6 / 10000 = 1.2.
  end.y = Fixed64(followed->ModelHeight * 6) / 10000;
  return end;
}

// The curve is evaluated anew at each step, with the end where the target is now, so the path
// bends after a moving creature. Arrival depends on the progress alone and not on the distance, so
// the hit cannot be missed by overshooting.
Flight FlyCurve(BattleObj& battle, BattleHero& owner, BattleBulletObj& bullet) {
  BulletBezierCurve& curve = *bullet._bezierCurve;
  BulletCurve::Update(curve);
  const Fixed64Vector3 next = BulletCurve::GetPosByTwoControl(curve, CurveEnd(bullet));
  // The rotation comes from the difference between the new and the old position, so it has to be
  // set before the position is overwritten.
  DealBulletRotation(bullet, next - *bullet._pos);
  bullet._pos = Vec3Ref(next);
  if (curve.progress < PerMille) return Flight::GoesOn;

  HitOwnTarget(battle, owner, bullet, bullet._hitIndex);
  return Flight::Ends;
}

// Deals the hit of a piercing bullet at the place it has reached, once per sub-step and without
// naming a creature. On the way back a rotating bullet uses its own hit index, if it has one above
// 0; otherwise the outward index serves both ways.
void Pierce(BattleObj& battle, BattleHero& owner, BattleBulletObj& bullet) {
  const bool usesReturnHit = bullet._isRotatingDamage && bullet._finishNumber > 0 && bullet._hitIndexRotating > 0;
  if (usesReturnHit) bullet._isDestroyAfterHit = true;

  const Vector3IntFloat pos = GameUtils::FixedToIntFloat(*bullet._pos);
  BulletHitTargetOnPos(battle, owner, bullet, nullptr, pos.x, pos.z,
                       usesReturnHit ? bullet._hitIndexRotating : bullet._hitIndex);
}

// The target is changed in place, so later hits of the creating cast aim at the owner too.
void TurnBack(BattleHero& owner, BattleBulletObj& bullet) {
  // A count above 0 marks the way back: Pierce then may switch to the return hit, and the next
  // arrival ends the flight.
  ++bullet._finishNumber;
  bullet._isFollowTarget = true;
  bullet._attackTarget->hero = &owner;
  bullet._attackTarget->posX = owner.posX;
  bullet._attackTarget->posZ = owner.posZ;
}

// A plain bullet hits its target and ends. A piercing one has already dealt its hits on the way,
// so it just ends, unless it is a rotating one on its first arrival: that one deals the arrival
// hit and flies back to its owner.
Flight Arrive(BattleObj& battle, BattleHero& owner, BattleBulletObj& bullet) {
  if (!bullet._isPunctureDamage) {
    HitOwnTarget(battle, owner, bullet, bullet._hitIndex);
    return Flight::Ends;
  }
  if (!bullet._isRotatingDamage || bullet._finishNumber > 0) return Flight::Ends;

  // The hit has to come before TurnBack, which replaces the target with the owner.
  HitOwnTarget(battle, owner, bullet, bullet._hitIndexArriveRotatingPos);
  TurnBack(owner, bullet);
  return Flight::GoesOn;
}

// A step is never shortened: a fast bullet can overshoot and swing about its aim until its time is up.
Flight FlyStraight(BattleObj& battle, BattleHero& owner, BattleBulletObj& bullet) {
  const EffectTarget& target = *bullet._attackTarget;
  // A followed position stays live: a piercing hit can move its creature before the arrival is tested.
  const Vec3Ref followedPos = bullet._isFollowTarget && target.hero ? target.hero->MapActor->WorldPos() : nullptr;
  const Fixed64Vector3 fixedPos = RecordedPos(target);
  const Fixed64Vector3& aimPos = followedPos ? *followedPos : fixedPos;
  // The aim is taken again at each step from the position before the move, so the bullet turns
  // towards a moving target.
  AimBullet(bullet, aimPos);
  bullet._pos = Vec3Ref(*bullet._pos + bullet._flyVelocity * GameTime::LogicTimeBulletFixed64);

  if (bullet._isPunctureDamage) {
    Pierce(battle, owner, bullet);
    // A piercing hit that marks the bullet for destruction ends the flight here, with neither an
    // arrival hit nor a turn back.
    if (bullet._needDestroy) return Flight::Ends;
  }
  ++bullet._totalFrame;
  // Squared distances are compared, which spares a square root. The aim is the one this step flew
  // towards.
  const bool hasArrived = (*bullet._pos - aimPos).SqrMagnitude() < bullet._hitDistanceSqr;
  return hasArrived ? Arrive(battle, owner, bullet) : Flight::GoesOn;
}

// Time and map are tested before the move, so a bullet that runs out of either ends where it is,
// without a last hit.
Flight Advance(BattleObj& battle, BattleHero& owner, BattleBulletObj& bullet) {
  int32_t& timeLeft = bullet._attackLeftTime;
  // A negative time means no limit and is left alone. The clamp to 0 keeps a remainder shorter
  // than one frame from turning into such a negative value.
  if (timeLeft > 0) timeLeft = std::max(timeLeft - BattleConst::LogicFrameMs, 0);
  // Setting the time to 0 also ends a bullet without a time limit.
  if (bullet.notOutSideOfMap && HasLeftTheMap(battle, bullet)) timeLeft = 0;
  if (timeLeft == 0) return Flight::Ends;

  // A bullet flagged as curved but without curve data flies straight.
  if (bullet._isCurveFly && bullet._bezierCurve) return FlyCurve(battle, owner, bullet);
  return FlyStraight(battle, owner, bullet);
}

}  // namespace

// Takes the live position of the target's creature whether or not the bullet follows it; the
// recorded one serves only for a target without a creature.
Fixed64Vector3 GetAimPos(const EffectTarget& target) {
  return target.hero ? *target.hero->MapActor->WorldPos() : RecordedPos(target);
}

// Sets velocity and facing from one direction, so that they agree. The bullet itself is not moved.
void AimBullet(BattleBulletObj& bullet, const Fixed64Vector3& aimPos) {
  const Fixed64Vector3 direction = (aimPos - *bullet._pos).Normalized();
  bullet._flyVelocity = direction * bullet._bulletSpeed;
  bullet._facing = GameUtils::Vec3ToFacing(direction).AsInt();
}

void DealBulletRotation(BattleBulletObj& bullet, const Fixed64Vector3& facingPos) {
  // A step without movement has no direction, so the bullet keeps the rotation it had.
  if (facingPos == Fixed64Vector3::zero) return;
  const Fixed64 heading = Fixed64::Atan2(facingPos.z, facingPos.x) * Fixed64::Rad2Deg;
  const Fixed64 elevation = Fixed64::Atan2(facingPos.y, facingPos.x) * Fixed64::Rad2Deg;
  bullet._facing = GameUtils::AngleToFacing(heading).AsInt();
  bullet._rotationX = (-elevation % 360).AsInt();
  bullet._rotationZ = 0;
}

void UpdateBullet(BattleObj& battle, BattleHero& hero) {
  auto& bullets = hero.spellCastingInst._bulletList;
  // Going backwards keeps the indices still to be visited valid when a bullet is removed. Bullets
  // appended by a hit during the loop are not moved until the next sub-step.
  for (int32_t i = Count(bullets) - 1; i >= 0; --i) {
    // Held by value, because the bullet is still needed after RemoveAt has taken it out of the
    // list.
    const auto bullet = At(bullets, i);
    if (Advance(battle, hero, *bullet) == Flight::GoesOn) continue;

    // The bullet leaves the list before the notification, so buffs that react to its end no longer
    // find it there.
    RemoveAt(bullets, i);
    NotifyDestroyBullet(battle, hero, *bullet);
    // This comes last, since the notification still reads the bullet's spell and cast parameters.
    // A hit stores the bullet in the cast parameters that the bullet itself holds, which makes a
    // cycle.
    bullet->BreakCycles();
  }
}

// Applies one hit of the spell at a position; a null creature means a hit on the place alone. A
// dead creature stops the hit before output and effects, unless the spell is meant for dead
// targets.
void BulletHitTargetOnPos(BattleObj& battle, BattleHero& hero, BattleBulletObj& bullet,
                          Ptr<BattleHero> attackTargetHero, int32_t posX, int32_t posZ, int32_t hitIndex) {
  BattleSpell& spell = *bullet._spell;
  const auto cast = bullet._castParam;
  const uint32_t targetId = attackTargetHero ? attackTargetHero->objId : 0;
  if (attackTargetHero && BattleHeroExt::IsDead(*attackTargetHero) &&
      !BattleSpellSvc::SpellNeedAttackDeadTarget(spell, nullptr)) {
    BATTLE_TRACE(battle, "BattleSpellBulletControl.BulletHitTargetOnPos hero {0} spell {1} hit target {2}, target dead",
                 hero.objId, spell.DescId, targetId);
    return;
  }

  BATTLE_TRACE(battle, "BattleSpellBulletControl.BulletHitTargetOnPos hero {0} spell {1} hit target {2} index {3}",
               hero.objId, spell.DescId, targetId, hitIndex);
  if (OutputsOn()) {
    const SelectSpellTarget target{.selectTargetId = targetId, .selectPosX = posX, .selectPosZ = posZ};
    BattleObjExt::SendOutput(battle, BattleIOType::SpellHit,
                             SpellHitOutput{.heroObjId = hero.objId,
                                            .spellId = spell.DescId,
                                            .spellLv = spell.Level,
                                            .spellCastSeq = cast->CastSeq,
                                            .hitIndex = hitIndex,
                                            .targetList = {target}});
  }

  // The hits of a cast share these parameters, so bullet and position are written afresh right
  // before the effect that is given them.
  cast->bullet = Share(bullet);
  cast->selectPosition->x = posX;
  cast->selectPosition->z = posZ;
  BattleSpellSvc::DoSpellEffect(battle, spell, *cast, hitIndex, /*activeFlag=*/0);
}

// Sends the output first and then lets the owner's buffs react, so the end of the bullet is
// recorded ahead of what it sets off. Spell, cast parameters and position must still be in place.
void NotifyDestroyBullet(BattleObj& battle, BattleHero& hero, BattleBulletObj& bullet) {
  const BattleSpell& spell = *bullet._spell;
  BATTLE_TRACE(battle, "BattleSpellBulletControl.NotifyDestroyBullet hero {0} bullet {1}", hero.objId, bullet._objId);
  BattleObjExt::SendOutput(battle, BattleIOType::SpellBulletDestroy,
                           SpellBulletDestroyOutput{.bulletObjId = bullet._objId,
                                                    .casterObjId = bullet._castParam->CasterId(),
                                                    .spellId = spell.DescId,
                                                    .spellLv = spell.Level,
                                                    .posX = bullet._pos->x.AsThousandths(),
                                                    .posZ = bullet._pos->z.AsThousandths()});

  const auto trigger = BattleSpellSvc::CreateEffectTrigger(&hero, &hero, *bullet._castParam, /*hitIdx=*/1);
  // Effects set off by the end of the bullet get the place where it ended.
  trigger->triggerTargetPos = *bullet._pos;
  SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::BulletDestroy, spell.DescId, trigger.get());
}

// Bullets are reported as moving actors, in reverse list order, and take over the speed rate of
// their creature's entry.
void SyncBulletPos(ActorPosSync& posSync, BattleHero& hero, const OneActorPos& heroActorPos) {
  // Read first: the creature's entry may be an element of the list that grows here.
  const int32_t updateSpeedModifyRate = heroActorPos.updateSpeedModifyRate;
  const auto& bullets = hero.spellCastingInst._bulletList;
  for (int32_t i = Count(bullets) - 1; i >= 0; --i) {
    const BattleBulletObj& bullet = *bullets[i];
    const Vector3IntFloat pos = GameUtils::FixedToIntFloat(*bullet._pos);
    posSync.actorPosList.push_back({.actorObjId = bullet._objId,
                                    .posX = pos.x,
                                    .posZ = pos.z,
                                    .facing = bullet._facing,
                                    .moveSpeed = bullet._bulletSpeedInt,
                                    .action = BattleHeroExt::ViewAction::Moving,
                                    .updateSpeedModifyRate = updateSpeedModifyRate,
                                    .posY = pos.y});
  }
}

}  // namespace Brask::BattleSpellBulletControl
