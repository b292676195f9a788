// The way of a curved bullet. Its end is given at each evaluation, because it follows the target.
#pragma once

#include "battle/fwd.h"
#include "core/math/fixed64_vector3.h"

namespace Brask::BulletCurve {

// Advances the progress by one step.
void Update(BulletBezierCurve& curve);

// The point of the cubic curve, at its own progress or at one given per mille.
Fixed64Vector3 GetPosByTwoControl(const BulletBezierCurve& curve, const Fixed64Vector3& endPos);
Fixed64Vector3 GetPosByTwoControl(const BulletBezierCurve& curve, const Fixed64Vector3& endPos, int32_t nowProgress);

// The point of the quadratic curve that has the first control point only.
Fixed64Vector3 GetPosByOneControl(const BulletBezierCurve& curve, const Fixed64Vector3& endPos);

}  // namespace Brask::BulletCurve
