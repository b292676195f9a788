// Positions, directions and velocities of the map world and the battle.
#pragma once

#include <cstdint>
#include <string>

#include "core/math/fixed64.h"
#include "core/math/fixed64_vector2.h"

namespace Brask {

struct Fixed64Matrix;

// Names one component of a vector.
enum class Axis : int32_t { None = 0, X = 1, Y = 2, Z = 3 };

// A value; Vec3Ref holds the few vectors that are shared. x and z span the ground and y is the height. Squared
// lengths wrap from a length of about 46341, and taking the root of a wrapped one can throw; WideMagnitude does not.
struct Fixed64Vector3 {
  Fixed64 x;
  Fixed64 y;
  Fixed64 z;

  static const Fixed64Vector3 zero, InternalZero, one, Arbitrary, up, down, left, right, forward, back;
  static const Fixed64Vector3 MinValue, MaxValue;
  static const Fixed64Vector3 InvalidValue;  // No position.
  static constexpr Fixed64 ZeroEpsilonSq = Fixed64::Epsilon;

  constexpr Fixed64Vector3() = default;
  constexpr Fixed64Vector3(Fixed64 newX, Fixed64 newY, Fixed64 newZ) : x(newX), y(newY), z(newZ) {}
  constexpr explicit Fixed64Vector3(Fixed64 xyz) : x(xyz), y(xyz), z(xyz) {}

  constexpr void Set(Fixed64 newX, Fixed64 newY, Fixed64 newZ) { *this = {newX, newY, newZ}; }
  constexpr void MakeZero() { *this = {}; }
  constexpr void Negate() { *this = -*this; }
  constexpr void Scale(const Fixed64Vector3& other) { *this = Scale(*this, other); }
  void Normalize() { *this = Normalized(); }
  // Overwrite one component of this vector and return a copy of the result.
  Fixed64Vector3 AdjustAxis(const Fixed64Vector3& source, Axis targetAxis);
  Fixed64Vector3 AdjustAxis(Fixed64 value, Axis targetAxis) { return AdjustAxis(Fixed64Vector3(value), targetAxis); }
  static void Swap(Fixed64Vector3& vector1, Fixed64Vector3& vector2);

  constexpr Fixed64 SqrMagnitude() const { return x * x + y * y + z * z; }
  Fixed64 Magnitude() const { return Fixed64::Sqrt(SqrMagnitude()); }
  // Magnitude where that does not wrap, and the true length, saturated, where it would.
  Fixed64 WideMagnitude() const { return Fixed64::Hypot(x, y, z); }
  // Multiplies by the rounded reciprocal, so normalising twice usually changes the low bits. There is no zero test:
  // a vector whose squared length rounds to 0 comes out negated.
  Fixed64Vector3 Normalized() const { return *this * (Fixed64::One / Magnitude()); }
  constexpr bool IsZero() const { return SqrMagnitude() == 0; }
  constexpr bool IsNearlyZero() const { return SqrMagnitude() < ZeroEpsilonSq; }
  constexpr bool IsValidValue() const { return *this != Fixed64Vector3(Fixed64::MaxValue); }
  constexpr Fixed64Vector3 OnlyXZ() const { return {x, 0, z}; }
  // Not normalised.
  constexpr Fixed64Vector3 DirToXZ(const Fixed64Vector3& to) const { return {to.x - x, 0, to.z - z}; }
  constexpr Fixed64Vector2 ToXZVector2() const { return {x, z}; }
  constexpr int32_t GetHashCode() const { return x.GetHashCode() ^ y.GetHashCode() ^ z.GetHashCode(); }
  std::string ToString() const;

  friend constexpr bool operator==(const Fixed64Vector3& a, const Fixed64Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
  friend constexpr Fixed64Vector3 operator+(const Fixed64Vector3& a, const Fixed64Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend constexpr Fixed64Vector3 operator-(const Fixed64Vector3& a, const Fixed64Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  constexpr Fixed64Vector3 operator-() const { return {-x, -y, -z}; }
  friend constexpr Fixed64Vector3 operator*(const Fixed64Vector3& a, Fixed64 s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Fixed64Vector3 operator*(Fixed64 s, const Fixed64Vector3& a) { return a * s; }
  friend constexpr Fixed64Vector3 operator/(const Fixed64Vector3& a, Fixed64 s) { return {a.x / s, a.y / s, a.z / s}; }
  friend constexpr Fixed64 operator*(const Fixed64Vector3& a, const Fixed64Vector3& b) { return Dot(a, b); }
  friend constexpr Fixed64Vector3 operator%(const Fixed64Vector3& a, const Fixed64Vector3& b) { return Cross(a, b); }
  constexpr Fixed64Vector3& operator+=(const Fixed64Vector3& b) { return *this = *this + b; }
  constexpr Fixed64Vector3& operator-=(const Fixed64Vector3& b) { return *this = *this - b; }
  constexpr Fixed64Vector3& operator*=(Fixed64 s) { return *this = *this * s; }
  constexpr Fixed64Vector3& operator/=(Fixed64 s) { return *this = *this / s; }

  static constexpr Fixed64Vector3 Add(const Fixed64Vector3& a, const Fixed64Vector3& b) { return a + b; }
  static constexpr Fixed64Vector3 Subtract(const Fixed64Vector3& a, const Fixed64Vector3& b) { return a - b; }
  static constexpr Fixed64Vector3 Multiply(const Fixed64Vector3& a, Fixed64 scaleFactor) { return a * scaleFactor; }
  static constexpr Fixed64Vector3 Divide(const Fixed64Vector3& a, Fixed64 scaleFactor) { return a / scaleFactor; }
  [[nodiscard]] static constexpr Fixed64Vector3 Negate(const Fixed64Vector3& value) { return -value; }
  [[nodiscard]] static Fixed64Vector3 Normalize(const Fixed64Vector3& value) { return value.Normalized(); }
  static constexpr Fixed64Vector3 Scale(const Fixed64Vector3& a, const Fixed64Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static constexpr Fixed64 Dot(const Fixed64Vector3& a, const Fixed64Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  static constexpr Fixed64Vector3 Cross(const Fixed64Vector3& a, const Fixed64Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // `percent` is not clamped.
  static constexpr Fixed64Vector3 Lerp(const Fixed64Vector3& from, const Fixed64Vector3& to, Fixed64 percent) {
    return from + (to - from) * percent;
  }
  static Fixed64 Distance(const Fixed64Vector3& a, const Fixed64Vector3& b) { return (a - b).Magnitude(); }
  // In degrees, 0 to 180.
  static Fixed64 Angle(const Fixed64Vector3& a, const Fixed64Vector3& b);
  static Fixed64Vector3 ClampMagnitude(const Fixed64Vector3& vector, Fixed64 maxLength);
  static Fixed64Vector3 Abs(const Fixed64Vector3& other);
  static Fixed64Vector3 Min(const Fixed64Vector3& a, const Fixed64Vector3& b);
  static Fixed64Vector3 Max(const Fixed64Vector3& a, const Fixed64Vector3& b);
  // The row vector times the matrix, or times its transpose.
  static Fixed64Vector3 Transform(const Fixed64Vector3& position, const Fixed64Matrix& matrix);
  static Fixed64Vector3 TransposedTransform(const Fixed64Vector3& position, const Fixed64Matrix& matrix);
};

inline constexpr Fixed64Vector3 Fixed64Vector3::zero{};
inline constexpr Fixed64Vector3 Fixed64Vector3::InternalZero{};
inline constexpr Fixed64Vector3 Fixed64Vector3::one{1, 1, 1};
inline constexpr Fixed64Vector3 Fixed64Vector3::Arbitrary{1, 1, 1};
inline constexpr Fixed64Vector3 Fixed64Vector3::up{0, 1, 0};
inline constexpr Fixed64Vector3 Fixed64Vector3::down{0, -1, 0};
inline constexpr Fixed64Vector3 Fixed64Vector3::left{-1, 0, 0};
inline constexpr Fixed64Vector3 Fixed64Vector3::right{1, 0, 0};
inline constexpr Fixed64Vector3 Fixed64Vector3::forward{0, 0, 1};
inline constexpr Fixed64Vector3 Fixed64Vector3::back{0, 0, -1};
inline constexpr Fixed64Vector3 Fixed64Vector3::MinValue{Fixed64::MinValue};
inline constexpr Fixed64Vector3 Fixed64Vector3::MaxValue{Fixed64::MaxValue};
inline constexpr Fixed64Vector3 Fixed64Vector3::InvalidValue{Fixed64::MaxValue};

}  // namespace Brask
