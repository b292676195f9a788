/*
 * Moves a bullet along a Bezier curve by a progress counted per mille, 0 at the start and 1000 at
 * the end. Only Update writes to the curve, so a caller updates first and then evaluates the
 * point.
 */
#include "battle/damage/bullet/bullet_curve.h"

#include <algorithm>

#include "battle/damage/state/bullet.h"
#include "battle/host/state/battle_const.h"
#include "core/base/cap.h"

namespace Brask::BulletCurve {

void Update(BulletBezierCurve& curve) {
  if (curve.addRate > 0 && curve.progress >= curve.addRateBeginProgress) {
    // The rate grows before it is used, so the step that reaches addRateBeginProgress is followed
    // by one that is already faster.
    curve.rate = CapIfPositive(curve.rate + curve.addRate, curve.maxRate);
  }
  // The clamp lets the last step land exactly on the end: 980 with a rate of 50 gives 1000, not
  // 1030.
  curve.progress = std::min(curve.progress + curve.rate, PerMille);
}

Fixed64Vector3 GetPosByTwoControl(const BulletBezierCurve& curve, const Fixed64Vector3& endPos) {
  return GetPosByTwoControl(curve, endPos, curve.progress);
}

// Every product rounds, so the factors meet each vector one at a time and in this order.
Fixed64Vector3 GetPosByTwoControl(const BulletBezierCurve& curve, const Fixed64Vector3& endPos, int32_t nowProgress) {
  const Fixed64 t = Fixed64::FromThousandths(nowProgress);
  const Fixed64 u = 1 - t;
  return *curve.starPos * u * u * u + Fixed64(3) * curve.controlPos1 * t * u * u +
         Fixed64(3) * curve.controlPos2 * t * t * u + endPos * t * t * t;
}

Fixed64Vector3 GetPosByOneControl(const BulletBezierCurve& curve, const Fixed64Vector3& endPos) {
  const Fixed64 t = Fixed64::FromThousandths(curve.progress);
  const Fixed64 u = 1 - t;
  return *curve.starPos * u * u + Fixed64(2) * curve.controlPos1 * t * u + endPos * t * t;
}

}  // namespace Brask::BulletCurve
