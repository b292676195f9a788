// The plane vector of the physics and of the facing conversions.
#pragma once

#include <cstdint>
#include <string>

#include "core/math/fixed64.h"

namespace Brask {

// Declared only, because fixed64_vector3.h includes this header; a return type does not need the
// full definition.
struct Fixed64Vector3;

// A value. As a ground position, its y is the map's z.
struct Fixed64Vector2 {
  Fixed64 x;
  Fixed64 y;

  static const Fixed64Vector2 Zero;

  constexpr Fixed64Vector2() = default;
  constexpr Fixed64Vector2(Fixed64 newX, Fixed64 newY) : x(newX), y(newY) {}
  // Explicit, so a bare number does not silently turn into a vector with two equal components.
  constexpr explicit Fixed64Vector2(Fixed64 value) : x(value), y(value) {}

  constexpr void Set(Fixed64 newX, Fixed64 newY) { *this = {newX, newY}; }
  constexpr void Scale(Fixed64Vector2 other) { *this = Scale(*this, other); }
  // Changes this vector, while the static Normalize leaves its argument alone and returns the
  // result.
  void Normalize() { *this = Normalized(); }

  // Enough for comparing lengths without a root, as long as the other side is squared too: (3, 4)
  // gives 25.
  constexpr Fixed64 SqrMagnitude() const { return x * x + y * y; }
  constexpr Fixed64 LengthSquared() const { return SqrMagnitude(); }
  Fixed64 Magnitude() const { return Fixed64::Sqrt(SqrMagnitude()); }
  // Only nearly of unit length. The zero vector stays zero.
  Fixed64Vector2 Normalized() const { return *this / Magnitude(); }
  constexpr bool IsNaN() const { return x.IsNaN() && y.IsNaN(); }
  Fixed64Vector3 ToXZVector3() const;
  // Equal vectors have equal hashes, but so do many others: (1, 2) and (2, 1) both give 3. A match
  // must still be confirmed with ==.
  constexpr int32_t GetHashCode() const { return (x + y).AsInt(); }
  std::string ToString() const;

  // Exact, with no tolerance, so two results that were rounded along different paths can compare
  // unequal.
  friend constexpr bool operator==(Fixed64Vector2 a, Fixed64Vector2 b) { return a.x == b.x && a.y == b.y; }
  friend constexpr Fixed64Vector2 operator+(Fixed64Vector2 a, Fixed64Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Fixed64Vector2 operator-(Fixed64Vector2 a, Fixed64Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Fixed64Vector2 operator-(Fixed64Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Fixed64Vector2 operator*(Fixed64Vector2 a, Fixed64 s) { return {a.x * s, a.y * s}; }
  friend constexpr Fixed64Vector2 operator*(Fixed64 s, Fixed64Vector2 a) { return a * s; }
  // The dot product, not a product by component: (1, 2) * (3, 4) is 11, whereas Multiply on the
  // same vectors gives (3, 8).
  friend constexpr Fixed64 operator*(Fixed64Vector2 a, Fixed64Vector2 b) { return Dot(a, b); }
  friend constexpr Fixed64Vector2 operator/(Fixed64Vector2 a, Fixed64Vector2 b) { return {a.x / b.x, a.y / b.y}; }
  // Multiplies by the rounded reciprocal, where the 3D vector divides each component.
  friend constexpr Fixed64Vector2 operator/(Fixed64Vector2 a, Fixed64 s) { return a * (Fixed64::One / s); }
  // The compound forms go through the binary operators and so round exactly as they do; /= too
  // multiplies by the reciprocal.
  constexpr Fixed64Vector2& operator+=(Fixed64Vector2 b) { return *this = *this + b; }
  constexpr Fixed64Vector2& operator-=(Fixed64Vector2 b) { return *this = *this - b; }
  constexpr Fixed64Vector2& operator*=(Fixed64 s) { return *this = *this * s; }
  constexpr Fixed64Vector2& operator/=(Fixed64 s) { return *this = *this / s; }

  static constexpr Fixed64Vector2 Add(Fixed64Vector2 a, Fixed64Vector2 b) { return a + b; }
  static constexpr Fixed64Vector2 Subtract(Fixed64Vector2 a, Fixed64Vector2 b) { return a - b; }
  static constexpr Fixed64Vector2 Negate(Fixed64Vector2 a) { return -a; }
  static constexpr Fixed64Vector2 Scale(Fixed64Vector2 a, Fixed64Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Fixed64Vector2 Multiply(Fixed64Vector2 a, Fixed64Vector2 b) { return Scale(a, b); }
  static constexpr Fixed64Vector2 Multiply(Fixed64Vector2 a, Fixed64 s) { return a * s; }
  static constexpr Fixed64Vector2 Divide(Fixed64Vector2 a, Fixed64Vector2 b) { return a / b; }
  static constexpr Fixed64Vector2 Divide(Fixed64Vector2 a, Fixed64 divider) { return a / divider; }
  // Positive when the vectors point to the same side, 0 when they are perpendicular and negative
  // when they point apart.
  static constexpr Fixed64 Dot(Fixed64Vector2 a, Fixed64Vector2 b) { return a.x * b.x + a.y * b.y; }
  // Compare it with a squared radius to save the root that Distance takes.
  static constexpr Fixed64 DistanceSquared(Fixed64Vector2 a, Fixed64Vector2 b) { return (a - b).SqrMagnitude(); }
  static Fixed64 Distance(Fixed64Vector2 a, Fixed64Vector2 b) { return (a - b).Magnitude(); }
  // The argument stays as it was, so a dropped result would make the call pointless; hence
  // nodiscard.
  [[nodiscard]] static Fixed64Vector2 Normalize(Fixed64Vector2 a) { return a.Normalized(); }
  // In degrees.
  static Fixed64 Angle(Fixed64Vector2 a, Fixed64Vector2 b);
  // `normal` is used as it is, not normalised.
  static Fixed64Vector2 Reflect(Fixed64Vector2 vector, Fixed64Vector2 normal);
  // Shortens a vector that is too long and never lengthens one.
  static Fixed64Vector2 ClampMagnitude(Fixed64Vector2 vector, Fixed64 maxLength);

  // Component by component, as the FixedMath functions. Unlike those, Lerp clamps its amount.
  static Fixed64Vector2 Min(Fixed64Vector2 a, Fixed64Vector2 b);
  // The result can be a point that is neither input: the maximum of (1, 5) and (3, 2) is (3, 5).
  static Fixed64Vector2 Max(Fixed64Vector2 a, Fixed64Vector2 b);
  // Where the bounds cross on an axis, `min` wins on that axis.
  static Fixed64Vector2 Clamp(Fixed64Vector2 a, Fixed64Vector2 min, Fixed64Vector2 max);
  static Fixed64Vector2 Lerp(Fixed64Vector2 a, Fixed64Vector2 b, Fixed64 amount);
  // An amount outside [0, 1] runs past the ends: from 0 to 10, an amount of 1.5 gives 15.
  static Fixed64Vector2 LerpUnclamped(Fixed64Vector2 a, Fixed64Vector2 b, Fixed64 amount);
  // The amount is clamped, and the curve leaves a and reaches b with no slope.
  static Fixed64Vector2 SmoothStep(Fixed64Vector2 a, Fixed64Vector2 b, Fixed64 amount);
  static Fixed64Vector2 Barycentric(Fixed64Vector2 a, Fixed64Vector2 b, Fixed64Vector2 c, Fixed64 amount1,
                                    Fixed64 amount2);
  // Runs from b to c; a and d only shape the curve.
  static Fixed64Vector2 CatmullRom(Fixed64Vector2 a, Fixed64Vector2 b, Fixed64Vector2 c, Fixed64Vector2 d,
                                   Fixed64 amount);
  // Amounts of exactly 0 and 1 return a and b themselves, with no rounding.
  static Fixed64Vector2 Hermite(Fixed64Vector2 a, Fixed64Vector2 tangentA, Fixed64Vector2 b, Fixed64Vector2 tangentB,
                                Fixed64 amount);
};

// Defined out here because a constexpr member of the struct's own type would need the struct to be
// complete.
inline constexpr Fixed64Vector2 Fixed64Vector2::Zero{};

namespace FixedMath {

// The vector counterpart of the scalar Lerp, and the body of LerpUnclamped. The amount is not
// clamped.
constexpr Fixed64Vector2 Mix(Fixed64Vector2 v1, Fixed64Vector2 v2, Fixed64 a) { return v1 + (v2 - v1) * a; }

}  // namespace FixedMath
}  // namespace Brask
