/*
 * Turns facings into directions and back, and rotates points in the ground plane, all in Fixed64.
 * The 3D forms reuse the 2D ones through the x and z components. Vec2ToFacing passes through an
 * angle, because Atan2 measures from +x while a facing starts at +z.
 */
#include "core/math/game_utils.h"

#include "core/math/fixed_math.h"

namespace Brask::GameUtils {

Fixed64Vector2 FacingToVec2(Fixed64 facing) {
  // Sine comes first because a facing turns from +z toward +x: 90 points along +x.
  const Fixed64 radians = facing * Fixed64::Deg2Rad;
  return {Fixed64::Sin(radians), Fixed64::Cos(radians)};
}

Fixed64Vector3 FacingToVec3(Fixed64 facing) { return FacingToVec2(facing).ToXZVector3(); }

Fixed64 Vec2ToFacing(Fixed64Vector2 v) { return AngleToFacing(Fixed64::Atan2(v.y, v.x) * Fixed64::Rad2Deg); }

Fixed64 Vec3ToFacing(const Fixed64Vector3& v) { return Vec2ToFacing(v.ToXZVector2()); }

Fixed64 AdjustFacing(Fixed64 facing, Fixed64 adjustment) {
  const Fixed64 turned = (facing + adjustment) % 360;
  // The remainder keeps the sign of the sum, so one correction of 360 is enough: 170 + 30 is 200
  // and becomes -160, and -180 becomes 180.
  if (turned <= -180) return turned + 360;
  return turned > 180 ? turned - 360 : turned;
}

Fixed64 UnsignedTurnAmount(Fixed64 fromFacing, Fixed64 toFacing) {
  return Fixed64::Abs(FixedMath::DeltaAngle(fromFacing, toFacing));
}

Fixed64Vector2 RotateAboutOrigin2DDegrees(Fixed64Vector2 pos, Fixed64 angle) {
  const Fixed64 radians = angle * Fixed64::Deg2Rad;
  const Fixed64 sin = Fixed64::Sin(radians);
  const Fixed64 cos = Fixed64::Cos(radians);
  return {cos * pos.x - sin * pos.y, sin * pos.x + cos * pos.y};
}

Fixed64Vector2 RotateAboutPoint2DDegrees(Fixed64Vector2 startPos, Fixed64Vector2 pivotPoint, Fixed64 angle) {
  return RotateAboutOrigin2DDegrees(startPos - pivotPoint, angle) + pivotPoint;
}

Fixed64Vector3 RotateAboutPoint2DDegrees(const Fixed64Vector3& startPos, const Fixed64Vector3& pivotPoint,
                                         Fixed64 angle) {
  return RotateAboutPoint2DDegrees(startPos.ToXZVector2(), pivotPoint.ToXZVector2(), angle).ToXZVector3();
}

}  // namespace Brask::GameUtils
