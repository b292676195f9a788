// Creating bullets, at once or after a delay.
#include <algorithm>

#include "battle/damage/bullet/bullet_control.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/game_app.h"
#include "core/base/arith.h"
#include "core/containers/list.h"
#include "core/math/game_utils.h"

namespace Brask::BattleSpellBulletControl {
namespace {

constexpr Fixed64 kArrivalRadius = Fixed64::FromDouble(0.65);

// Turns the type into the flags of the bullet. A type that none of the lines names, such as None,
// leaves them all false.
void SetType(BattleBulletObj& bullet, SpellBulletType type) {
  using enum SpellBulletType;
  bullet._bulletType = type;
  bullet._isFollowTarget = type == SingleToTarget || type == CurveToTaget || type == RicochetBullet;
  bullet._isPunctureDamage = type == PunctureToTarget || type == DestroyAfterHitTarget || type == RotatingTaget;
  bullet._isRotatingDamage = type == RotatingTaget;
  // Reads _isFollowTarget, so it must come after that is set. A RicochetBullet gets this flag by
  // following, DestroyAfterHitTarget by name; RotatingTaget punctures without it.
  bullet._isDestroyAfterHit = bullet._isFollowTarget || type == DestroyAfterHitTarget;
  bullet._isCurveFly = type == CurveToTaget;
}

// It continues the creating cast, aimed at the bullet's one target and without a trigger.
Shared<SpellCastParam> NewBulletCast(const SpellCastParam& source, BattleSpell& spell, EffectTarget& target) {
  // A separate object with the same CastSeq: the source cast may list many targets, and narrowing
  // its own list to one would take the others from the bullets still to be created.
  auto cast = MakeShared<SpellCastParam>(source.CastSeq);
  cast->spellObj = Share(spell);
  cast->caster = source.caster;
  cast->casterPosOnStart = source.casterPosOnStart;
  cast->isHeroCastManualSpell = source.isHeroCastManualSpell;
  cast->transParam = source.transParam;
  cast->selectPosition = Vector3IntFloat{target.posX, 0, target.posZ};
  cast->selectTarget = target.hero;
  // The list holds the same target object as the bullet's _attackTarget, not a copy.
  cast->attackTargetList = MakeShared<EffectTargetList>(EffectTargetList{Share(target)});
  return cast;
}

// A target without a creature is a bare position and is reported as 0.
uint32_t TargetId(const EffectTarget& target) { return target.hero ? target.hero->objId : 0; }

void NotifyCreation(const BattleObj& battle, const BattleHero& owner, const BattleBulletObj& bullet, int32_t notifyId) {
  if (!OutputsOn()) return;
  const EffectTarget& target = *bullet._attackTarget;
  const Vector3IntFloat pos = GameUtils::FixedToIntFloat(*bullet._pos);
  const BulletInfo info{
      .bulletObjId = bullet._objId,
      .flyTime = bullet._attackLeftTime,
      .posX = pos.x,
      .posZ = pos.z,
      .facing = bullet._facing,
      .target = {.selectTargetId = TargetId(target), .selectPosX = target.posX, .selectPosZ = target.posZ},
      .posY = pos.y,
      .rotationX = bullet._rotationX,
      .rotationZ = bullet._rotationZ};
  BattleObjExt::SendOutput(battle, BattleIOType::SpellBulletCreate,
                           SpellBulletCreateOutput{.heroObjId = owner.objId,
                                                   .spellId = notifyId > 0 ? notifyId : bullet._spell->DescId,
                                                   .spellLv = bullet._spell->Level,
                                                   .spellCastSeq = bullet._castParam->CastSeq,
                                                   .bulletType = ToInt(bullet._bulletType),
                                                   .bulletSpeed = bullet._bulletSpeedInt,
                                                   .bulletList = {info}});
}

// The spell's distance from the caster, its angle off the line to the target.
Fixed64Vector3 MuzzlePos(const BattleHero& caster, const BattleSpell& spell, const EffectTarget& target) {
  const Fixed64Vector3 casterPos = *caster.MapActor->WorldPos();
  // The unit vector towards the target is turned about the origin, so the angle changes only the
  // direction and the distance below stays exact.
  const Fixed64Vector3 direction = GameUtils::RotateAboutPoint2DDegrees((GetAimPos(target) - casterPos).Normalized(),
                                                                        Fixed64Vector3::zero, -spell.bulletCreateAngle);
  // A bulletCreateDis of 1500 puts the bullet 1.5 map units from the caster.
  const Fixed64 distance = Fixed64::FromThousandths(spell.bulletCreateDis);
  const Fixed64Vector3 muzzle = casterPos + direction * distance;
  BATTLE_TRACE(caster.Battle,
               "BattleSpellBulletControl.CreateBulletToTarget casterPos {0} create dir {1} dist {2} create pos {3}",
               casterPos, direction, distance, muzzle);
  return muzzle;
}

}  // namespace

// Both the immediate and the delayed path end here. The order matters: the position is in place
// before the bullet is aimed, and the view is told last, when position, facing and speed have
// their final starting values.
Shared<BattleBulletObj> CreateBullet(BattleObj& battle, BattleHero& caster, SpellBulletType bulletType,
                                     int32_t bulletSpeed, const Vec3Ref& createPos, EffectTarget& attackTarget,
                                     BattleSpell& spell, const SpellCastParam& castParam, int32_t hitIndex,
                                     const BulletOptions& options) {
  auto bullet = MakeShared<BattleBulletObj>();
  SetType(*bullet, bulletType);
  bullet->_objId = battle._game->_aiOjbectMgr->GenNextObjId();
  bullet->_srcHero = &caster;
  bullet->_spell = &spell;
  bullet->_attackTarget = Share(attackTarget);
  bullet->_castParam = NewBulletCast(castParam, spell, attackTarget);
  bullet->_hitIndex = hitIndex;
  bullet->_hitIndexArriveRotatingPos = options.hitIndexArriveRotatingPos;
  bullet->_hitIndexRotating = options.hitIndexRotating;
  // The creature aimed at counts as already hit from the start; a bullet sent to a bare position
  // begins with an empty set.
  if (attackTarget.hero) bullet->_hadHitObjList.insert(attackTarget.hero->objId);

  bullet->_bulletSpeedInt = bulletSpeed;
  bullet->_bulletSpeed = Fixed64::FromThousandths(bulletSpeed);
  // Kept squared: 0.65 map units become about 0.4225.
  bullet->_hitDistanceSqr = kArrivalRadius * kArrivalRadius;
  bullet->_attackLeftTime = LifeTimeMs;
  bullet->_pos = createPos;
  // The flight is worked out from where the bullet stands, so _pos must be set by now.
  AimBullet(*bullet, GetAimPos(attackTarget));
  // Comes after the aim because that sets a facing too, which this replaces. The velocity stays
  // directed at the target.
  if (options.facingPos) DealBulletRotation(*bullet, *options.facingPos);

  caster.spellCastingInst._bulletList.push_back(bullet);
  BATTLE_TRACE(
      battle,
      "BattleSpellBulletControl.CreateBullet hero {0} spell {1} one bullet {2} pos {3} fly to target {4} speed "
      "{5} bulletType {6}",
      caster.objId, spell.DescId, bullet->_objId, *createPos, TargetId(attackTarget), bulletSpeed, bulletType);
  NotifyCreation(battle, caster, *bullet, options.notifyId);
  return bullet;
}

void CreateBullet(BattleHero& hero, BattleSpell& spell, SpellCastParam& castParam, int32_t hitIndex) {
  if (spell.bulletType != SpellBulletType::None) CreateBulletToTarget(hero, spell, castParam, hitIndex);
}

void CreateBulletToTarget(BattleHero& hero, BattleSpell& spell, SpellCastParam& castParam, int32_t hitIndex) {
  BATTLE_TRACE(hero.Battle, "BattleSpellBulletControl.CreateBulletToTarget hero {0} spell {1}", hero.objId,
               spell.DescId);
  if (!castParam.attackTargetList) return;
  for (const auto& target : *castParam.attackTargetList) {
    // Each bullet needs its own reference. CreateBullet shares the position it is given, so a
    // single one for the whole list would tie the bullets' positions together. The place is
    // measured from the caster of the cast, which must be set, while hero becomes the owner.
    const Vec3Ref createPos(MuzzlePos(*castParam.caster, spell, *target));
    CreateBullet(*hero.Battle, hero, spell.bulletType, spell.bulletSpeed, createPos, *target, spell, castParam,
                 hitIndex);
  }
}

void CreateDelayBullet(BattleHero& hero, const BulletCreateParam& delayparam, Ptr<BattleHero> changeBattleHero) {
  // The entry is const but its cast is reached through a pointer, so this changes the shared
  // object. NewBulletCast reads the caster when the delay is over and so picks up the new one.
  // Null keeps the present caster.
  if (changeBattleHero) delayparam.castParam->caster = changeBattleHero;
  // The queue gets its own copy of the entry, so counting down does not touch the caller's delay;
  // the cast inside remains shared.
  hero.delayCreateBullets.push_back(MakeShared<BulletCreateParam>(delayparam));
}

void UpdateDelayCreateBullet(BattleObj& battle, BattleHero& hero) {
  // Goes from the back so that removing an entry does not shift those still to be visited. Of
  // entries due in the same frame, the last added is therefore created first.
  for (int32_t i = Count(hero.delayCreateBullets) - 1; i >= 0; --i) {
    BulletCreateParam& entry = *hero.delayCreateBullets[i];
    // The delay stops at 0, and an entry that reaches it is created in this same frame. One queued
    // with 0 or less is created at the first update.
    if (entry.createTimeMs > 0) entry.createTimeMs = std::max(entry.createTimeMs - BattleConst::LogicFrameMs, 0);
    if (entry.createTimeMs > 0) continue;

    const auto bullet = CreateBullet(battle, hero, entry.bulletType, entry.bulletSpeed, entry.createPos,
                                     *entry.attackTarget, *entry.spell, *entry.castParam, entry.hitIndex);
    // BulletOptions has no field for this flag, so it is set once the bullet exists, after the
    // view has been told of it.
    bullet->notOutSideOfMap = entry.notOutSideOfMap;
    // Must stay last, since entry refers to an object that the list may be the only one to hold.
    RemoveAt(hero.delayCreateBullets, i);
  }
}

}  // namespace Brask::BattleSpellBulletControl
