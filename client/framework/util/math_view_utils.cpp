/*
 * Converts fixed-point values to the view's floats, turns directions into angles, snaps angles to
 * sectors and rotates points. An arcsine covers only -90 to 90, so both direction overloads unfold
 * it through IntoQuadrant.
 */
#include "client/framework/util/math_view_utils.h"

#include <cmath>

#include "core/base/arith.h"

namespace Brask::MathViewUtils {

using namespace Engine;

namespace {

// From the angle above or below the x axis to one in [0, 360).
template <class Number>
Number IntoQuadrant(Number elevation, Number x, Number y) {
  // (1, -1) goes from -45 to 315, (-1, -1) from -45 to 225, and (0, -1) from -90 to 270 in the
  // last step. (1, 0) becomes 360 here and is then returned as 0.
  Number angle = y <= 0 && x > 0 ? elevation + 360 : elevation;
  if (x < 0) angle = 180 - angle;
  if (angle == 360) return 0;
  return angle < 0 ? angle + 360 : angle;
}

}  // namespace

Vec2 ToVector2(const Fixed64Vector2& vector) { return {ToFloat(vector.x), ToFloat(vector.y)}; }

Quat ToQuaternion(const Fixed64Quaternion& rotation) {
  return QuatFromComponents(ToFloat(rotation.x), ToFloat(rotation.y), ToFloat(rotation.z), ToFloat(rotation.w));
}

float Vector2ToAngle(const Vec2& direction) {
  return IntoQuadrant(std::asin(direction.y / glm::length(direction)) * 57.29578f, direction.x, direction.y);
}

int32_t Vector2ToAngle(const Vec2Int& direction) {
  const glm::dvec2 exact = direction;
  const double elevation = std::asin(exact.y / glm::length(exact)) * 180 / std::numbers::pi;
  return IntoQuadrant(SaturateCast<int32_t>(elevation), direction.x, direction.y);
}

float RoundAngleTo60(float angle) {
  // A sector includes its start, so 60 gives 90. Whatever matches no sector, not-a-number
  // included, ends as 330.
  for (float start = 0; start < 300; start += 60) {
    if (angle >= start && angle < start + 60) return start + 30;
  }
  return 330;
}

float RoundAngleTo90(float angle) {
  for (float middle = 90; middle < 360; middle += 90) {
    // 45 gives 90, while 44 and 315 fall through to 0.
    if (angle >= middle - 45 && angle < middle + 45) return middle;
  }
  return 0;
}

Vec3Int RotationPosY(const Vec3Int& center, const Vec3Int& pos, int32_t angle) {
  const double radians = angle * (2 * std::numbers::pi) / 360;
  const double dx = pos.x - center.x;
  const double dz = pos.z - center.z;
  // The center is added before the cut to integers. About the origin, (10, 0, 0) turned by 90
  // gives (0, 0, 10).
  return {SaturateCast<int32_t>(std::cos(radians) * dx - std::sin(radians) * dz + center.x), pos.y,
          SaturateCast<int32_t>(std::sin(radians) * dx + std::cos(radians) * dz + center.z)};
}

Vec3 RotAround(float rotAngle, const Vec3& original, const Vec3& direction) {
  const Vec3 along = Project(original, direction);
  const Vec3 across = original - along;
  // Only the part across `direction` turns; the part along it is added back unchanged. The double
  // cross product comes to `direction` times minus the squared length of `across`, hence the
  // opposite axis.
  return AngleAxis(rotAngle, glm::cross(across, glm::cross(original, direction))) * across + along;
}

}  // namespace Brask::MathViewUtils
