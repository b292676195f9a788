/*
 * Holds the plane vector operations that need the 3D vector, text formatting or the scalar
 * functions of FixedMath, which the header does not include. The interpolations and bounds run the
 * scalar function once for x and once for y, so their rounding and edge cases are those of
 * FixedMath. Angle, Reflect and ClampMagnitude treat the vector as a whole, through its dot
 * product or length.
 */
#include "core/math/fixed64_vector2.h"

#include "core/base/format.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/fixed_math.h"

namespace Brask {

// The plane's y becomes z and the height is 0: (3, 5) gives (3, 0, 5).
Fixed64Vector3 Fixed64Vector2::ToXZVector3() const { return {x, 0, y}; }

std::string Fixed64Vector2::ToString() const { return Format("({0}, {1})", x.AsFloat(), y.AsFloat()); }

// Rounding can lift the dot product of two unit vectors slightly above 1, which Acos reads as its
// last entry. A zero vector gives a dot product of 0 and so 90 degrees.
Fixed64 Fixed64Vector2::Angle(Fixed64Vector2 a, Fixed64Vector2 b) {
  return Fixed64::Acos(Dot(a.Normalized(), b.Normalized())) * Fixed64::Rad2Deg;
}

// With the normal (0, 1), the vector (1, -1) has a dot product of -1 and becomes (1, 1).
Fixed64Vector2 Fixed64Vector2::Reflect(Fixed64Vector2 vector, Fixed64Vector2 normal) {
  return vector - (2 * Dot(vector, normal)) * normal;
}

// Comparing squares spares the root for vectors that are short enough, which come back unchanged.
// With a limit of 2, (3, 4) has 25 > 4 and becomes about (1.2, 1.6).
Fixed64Vector2 Fixed64Vector2::ClampMagnitude(Fixed64Vector2 vector, Fixed64 maxLength) {
  return vector.SqrMagnitude() > maxLength * maxLength ? vector.Normalized() * maxLength : vector;
}

Fixed64Vector2 Fixed64Vector2::Min(Fixed64Vector2 a, Fixed64Vector2 b) {
  return {FixedMath::Min(a.x, b.x), FixedMath::Min(a.y, b.y)};
}

Fixed64Vector2 Fixed64Vector2::Max(Fixed64Vector2 a, Fixed64Vector2 b) {
  return {FixedMath::Max(a.x, b.x), FixedMath::Max(a.y, b.y)};
}

Fixed64Vector2 Fixed64Vector2::Clamp(Fixed64Vector2 a, Fixed64Vector2 min, Fixed64Vector2 max) {
  return {FixedMath::Clamp(a.x, min.x, max.x), FixedMath::Clamp(a.y, min.y, max.y)};
}

Fixed64Vector2 Fixed64Vector2::Lerp(Fixed64Vector2 a, Fixed64Vector2 b, Fixed64 amount) {
  return LerpUnclamped(a, b, FixedMath::Clamp01(amount));
}

Fixed64Vector2 Fixed64Vector2::LerpUnclamped(Fixed64Vector2 a, Fixed64Vector2 b, Fixed64 amount) {
  return FixedMath::Mix(a, b, amount);
}

Fixed64Vector2 Fixed64Vector2::SmoothStep(Fixed64Vector2 a, Fixed64Vector2 b, Fixed64 amount) {
  return {FixedMath::SmoothStep(a.x, b.x, amount), FixedMath::SmoothStep(a.y, b.y, amount)};
}

// amount1 weights b and amount2 weights c, both measured from a: (0, 0) gives a and (1, 0) gives
// b.
Fixed64Vector2 Fixed64Vector2::Barycentric(Fixed64Vector2 a, Fixed64Vector2 b, Fixed64Vector2 c, Fixed64 amount1,
                                           Fixed64 amount2) {
  return {FixedMath::Barycentric(a.x, b.x, c.x, amount1, amount2),
          FixedMath::Barycentric(a.y, b.y, c.y, amount1, amount2)};
}

Fixed64Vector2 Fixed64Vector2::CatmullRom(Fixed64Vector2 a, Fixed64Vector2 b, Fixed64Vector2 c, Fixed64Vector2 d,
                                          Fixed64 amount) {
  return {FixedMath::CatmullRom(a.x, b.x, c.x, d.x, amount), FixedMath::CatmullRom(a.y, b.y, c.y, d.y, amount)};
}

Fixed64Vector2 Fixed64Vector2::Hermite(Fixed64Vector2 a, Fixed64Vector2 tangentA, Fixed64Vector2 b,
                                       Fixed64Vector2 tangentB, Fixed64 amount) {
  return {FixedMath::Hermite(a.x, tangentA.x, b.x, tangentB.x, amount),
          FixedMath::Hermite(a.y, tangentA.y, b.y, tangentB.y, amount)};
}

}  // namespace Brask
