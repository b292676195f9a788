// Creating bullets and moving them. A bullet carries one hit of a spell; it is in the list of its owner, and its hits
// run with the caster of the cast that created it. Vectors are map units, integer positions thousandths of one.
#pragma once

#include "battle/fwd.h"
#include "core/base/maybe.h"
#include "core/math/vec3_ref.h"

namespace Brask {

struct ActorPosSync;
struct OneActorPos;

// What only some creators of a bullet set.
struct BulletOptions {
  int32_t notifyId = 0;               // When above 0, the spell id under which the view learns of the bullet.
  Maybe<Fixed64Vector3> facingPos{};  // The direction in which it points at first.
  int32_t hitIndexArriveRotatingPos = 0;
  int32_t hitIndexRotating = 0;
};

namespace BattleSpellBulletControl {

inline constexpr int32_t LifeTimeMs = 4000;

// `caster` becomes the owner. The bullet shares `createPos` and `attackTarget`; the speed is in thousandths of a map
// unit per second.
Shared<BattleBulletObj> CreateBullet(BattleObj& battle, BattleHero& caster, SpellBulletType bulletType,
                                     int32_t bulletSpeed, const Vec3Ref& createPos, EffectTarget& attackTarget,
                                     BattleSpell& spell, const SpellCastParam& castParam, int32_t hitIndex,
                                     const BulletOptions& options = {});

// The bullets of one hit of a spell, one for each attack target. The first form makes none without a bullet type.
void CreateBullet(BattleHero& hero, BattleSpell& spell, SpellCastParam& castParam, int32_t hitIndex);
void CreateBulletToTarget(BattleHero& hero, BattleSpell& spell, SpellCastParam& castParam, int32_t hitIndex);

// `changeBattleHero` becomes the caster of the entry's cast at once, for everyone who shares that.
void CreateDelayBullet(BattleHero& hero, const BulletCreateParam& delayparam, Ptr<BattleHero> changeBattleHero);

// One frame of the creature's delayed creations.
void UpdateDelayCreateBullet(BattleObj& battle, BattleHero& hero);

// One logic sub-step of all bullets of the creature, newest first. Nothing else takes a bullet off the list.
void UpdateBullet(BattleObj& battle, BattleHero& hero);

// Runs the effects of one hit. A dead target takes none unless the spell may hit the dead.
void BulletHitTargetOnPos(BattleObj& battle, BattleHero& hero, BattleBulletObj& bullet,
                          Ptr<BattleHero> attackTargetHero, int32_t posX, int32_t posZ, int32_t hitIndex);

// Tells the view, and raises the buff event BulletDestroy on the owner.
void NotifyDestroyBullet(BattleObj& battle, BattleHero& hero, BattleBulletObj& bullet);

// Sets facing and pitch from a direction; the zero vector changes nothing.
void DealBulletRotation(BattleBulletObj& bullet, const Fixed64Vector3& facingPos);

// Sets velocity and facing for a straight flight from where the bullet is.
void AimBullet(BattleBulletObj& bullet, const Fixed64Vector3& aimPos);

// Where the target's creature is now, or else its recorded position.
Fixed64Vector3 GetAimPos(const EffectTarget& target);

// Appends an entry for each of the creature's bullets.
void SyncBulletPos(ActorPosSync& posSync, BattleHero& hero, const OneActorPos& heroActorPos);

}  // namespace BattleSpellBulletControl
}  // namespace Brask
