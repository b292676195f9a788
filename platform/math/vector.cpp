/*
 * Supplies rounding, angles, projection, stepping and text for vectors. Zero lengths are caught
 * before they could become divisors.
 */
#include "platform/math/vector.h"

#include <cmath>

#include "core/base/arith.h"
#include "core/base/format.h"

namespace Brask::Engine {

int RoundToInt(float value) { return SaturateCast<int>(std::nearbyint(value)); }

float Angle(const Vec3& a, const Vec3& b) {
  const float lengths = std::sqrt(SqrLength(a) * SqrLength(b));
  if (lengths < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where the arc cosine is not a number.
  return std::acos(Clamp(glm::dot(a, b) / lengths, -1, 1)) * kRadiansToDegrees;
}

float Angle(const Vec2& a, const Vec2& b) { return Angle(Vec3(a, 0), Vec3(b, 0)); }

Vec3 Project(const Vec3& v, const Vec3& direction) {
  // Dividing by the squared length spares normalising: (3, 4, 0) along (2, 0, 0) gives 6 / 4 = 1.5
  // times the direction, (3, 0, 0).
  const float sqrLength = SqrLength(direction);
  return sqrLength > 0 ? direction * (glm::dot(v, direction) / sqrLength) : Vec3{};
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
  const float distance = glm::distance(from, to);
  // Returning the target itself makes arrival exact. A negative distance moves away from it.
  return distance <= maxDistance || distance == 0 ? to : from + (to - from) * (maxDistance / distance);
}

std::string ToString(const Vec2& v) { return Format("({0:F}, {1:F})", v.x, v.y); }
std::string ToString(const Vec3& v) { return Format("({0:F}, {1:F}, {2:F})", v.x, v.y, v.z); }
std::string ToString(const Vec4& v) { return Format("({0:F}, {1:F}, {2:F}, {3:F})", v.x, v.y, v.z, v.w); }

}  // namespace Brask::Engine
