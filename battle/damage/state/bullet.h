// Bullets in flight and waiting to be created. Vectors are in map units, times in milliseconds.
#pragma once

#include <set>

#include "battle/fwd.h"
#include "battle/spell/state/spell_enums.h"
#include "core/base/shareable.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/vec3_ref.h"

namespace Brask {

// The path of a curved bullet; its end follows the target. Progress and rates are per mille of the path.
struct BulletBezierCurve {
  BulletBezierCurve(Vec3Ref start, const Fixed64Vector3& control1, const Fixed64Vector3& control2)
      : starPos(std::move(start)), controlPos1(control1), controlPos2(control2) {}

  Vec3Ref starPos;
  Fixed64Vector3 controlPos1;
  Fixed64Vector3 controlPos2;
  int32_t rate = 33;  // Added to the progress at each update.
  int32_t progress = 0;
  int32_t addRate = 0;  // Added to the rate at each update, from `addRateBeginProgress` on.
  int32_t maxRate = 0;  // A cap when above 0.
  int32_t addRateBeginProgress = 0;
};

struct BattleBulletObj : Shareable {
  // `_castParam` leads back to this bullet. Called once the bullet has left its owner's list and been reported.
  void BreakCycles() { _castParam = nullptr; }

  uint32_t _objId = 0;
  Ptr<BattleHero> _srcHero;  // The owner, unless the creating effect names another.
  Ptr<BattleSpell> _spell;
  Shared<SpellCastParam> _castParam;   // The bullet's own.
  Shared<EffectTarget> _attackTarget;  // The same object as in the attack targets of its cast.
  int64_t _createValue = 0;            // Left by the creating effect for the effects of its hits.

  // The flags follow from the type.
  SpellBulletType _bulletType = SpellBulletType::None;
  bool _isFollowTarget = false;
  bool _isPunctureDamage = false;
  bool _isRotatingDamage = false;
  bool _isDestroyAfterHit = false;
  bool _isCurveFly = false;

  // Flight.
  Vec3Ref _pos;  // The creator's vector until the first move. A move rebinds it and never writes through it.
  Fixed64Vector3 _flyVelocity;
  int32_t _bulletSpeedInt = 0;  // Thousandths of a map unit per second.
  Fixed64 _bulletSpeed;
  Fixed64 _hitDistanceSqr;
  Shared<BulletBezierCurve> _bezierCurve;
  int32_t _facing = 0;
  int32_t _rotationX = 0;
  int32_t _rotationZ = 0;
  int64_t _totalFrame = 0;
  int32_t _attackLeftTime = 0;
  int32_t _finishNumber = 0;     // Arrivals of a rotating bullet at its far point.
  bool notOutSideOfMap = false;  // Destroyed once it leaves the map.
  bool inCell = false;           // It has been on the map.

  // Hits.
  int32_t _hitIndex = 0;
  int32_t _hitIndexArriveRotatingPos = 0;
  int32_t _hitIndexRotating = 0;  // On the way back; 0 means `_hitIndex`.
  bool firstHitTarget = true;
  bool _needDestroy = false;  // Right after the current piercing hit.
  int32_t _reboundNums = 0;
  int32_t _reboundType = 0;
  std::set<uint32_t> _hadHitObjList;  // Whom it, and the bullets that it rebounded from, were aimed at.
};

// A bullet that is created once its delay has run out.
struct BulletCreateParam {
  int32_t createTimeMs = 0;
  SpellBulletType bulletType = SpellBulletType::None;
  int32_t bulletSpeed = 0;
  Vec3Ref createPos;
  Shared<EffectTarget> attackTarget;
  Ptr<BattleSpell> spell;
  Shared<SpellCastParam> castParam;
  int32_t hitIndex = 0;
  bool notOutSideOfMap = false;
};

}  // namespace Brask
