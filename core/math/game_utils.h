// Conversions between integer and fixed-point positions, and between facings and directions.
//
// A facing is in degrees from +z toward +x. An angle is in degrees from +x toward +z.
#pragma once

#include <cstdint>

#include "core/math/fixed64.h"
#include "core/math/fixed64_vector2.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/int_position.h"

namespace Brask::GameUtils {

// One rounds to nearest and the other down, so a round trip loses a thousandth for about half of all values.
constexpr Fixed64Vector3 IntFloatToFixedPos(int32_t posX, int32_t posZ) {
  return {Fixed64::FromThousandths(posX), 0, Fixed64::FromThousandths(posZ)};
}
constexpr Vector3IntFloat FixedToIntFloat(const Fixed64Vector3& pos) {
  return {pos.x.AsThousandths(), pos.y.AsThousandths(), pos.z.AsThousandths()};
}

Fixed64Vector2 FacingToVec2(Fixed64 facing);
Fixed64Vector3 FacingToVec3(Fixed64 facing);
// In [-90, 270].
Fixed64 Vec2ToFacing(Fixed64Vector2 v);
Fixed64 Vec3ToFacing(const Fixed64Vector3& v);

// In (-360, 360).
constexpr Fixed64 FacingToAngle(Fixed64 facing) { return (90 - facing) % 360; }
constexpr Fixed64 AngleToFacing(Fixed64 angle) { return (90 - angle) % 360; }
constexpr Fixed64 ReverseFacing(Fixed64 facing) { return (facing + 180) % 360; }
// The sum, in (-180, 180].
Fixed64 AdjustFacing(Fixed64 facing, Fixed64 adjustment);
Fixed64 UnsignedTurnAmount(Fixed64 fromFacing, Fixed64 toFacing);
constexpr bool IsClockwise(Fixed64Vector2 a, Fixed64Vector2 b) { return a.x * b.y - a.y * b.x < 0; }

Fixed64Vector2 RotateAboutOrigin2DDegrees(Fixed64Vector2 pos, Fixed64 angle);
Fixed64Vector2 RotateAboutPoint2DDegrees(Fixed64Vector2 startPos, Fixed64Vector2 pivotPoint, Fixed64 angle);
// In the ground plane; the result's y is 0.
Fixed64Vector3 RotateAboutPoint2DDegrees(const Fixed64Vector3& startPos, const Fixed64Vector3& pivotPoint,
                                         Fixed64 angle);

}  // namespace Brask::GameUtils
