// The 3x3 matrix of the deterministic geometry.
#pragma once

#include <cstdint>
#include <string>

#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

struct Fixed64Quaternion;

// Mij is row i, column j. Vectors are rows, multiplied from the left. Angles are in radians unless stated.
struct Fixed64Matrix {
  Fixed64 M11, M12, M13;
  Fixed64 M21, M22, M23;
  Fixed64 M31, M32, M33;

  static const Fixed64Matrix Zero, Identity, InternalIdentity;

  static constexpr Fixed64Matrix FromRows(const Fixed64Vector3& a, const Fixed64Vector3& b, const Fixed64Vector3& c) {
    return {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
  }
  constexpr Fixed64Vector3 Row1() const { return {M11, M12, M13}; }
  constexpr Fixed64Vector3 Row2() const { return {M21, M22, M23}; }
  constexpr Fixed64Vector3 Row3() const { return {M31, M32, M33}; }

  constexpr Fixed64 Trace() const { return M11 + M22 + M33; }
  Fixed64 Determinant() const;
  // In degrees.
  Fixed64Vector3 EulerAngles() const;
  int32_t GetHashCode() const;
  // The raw values, joined by "|".
  std::string ToString() const;

  static Fixed64Matrix Add(const Fixed64Matrix& a, const Fixed64Matrix& b);
  static Fixed64Matrix Multiply(const Fixed64Matrix& a, const Fixed64Matrix& b);
  static Fixed64Matrix Multiply(const Fixed64Matrix& matrix, Fixed64 scaleFactor);
  static Fixed64Matrix Transpose(const Fixed64Matrix& matrix);
  static Fixed64Matrix Absolute(const Fixed64Matrix& matrix);
  // The more precise inverse. A singular matrix gives PositiveInfinity throughout.
  static Fixed64Matrix Inverse(const Fixed64Matrix& matrix);
  // The inverse with a single division. A singular matrix gives its negated adjugate.
  static Fixed64Matrix Invert(const Fixed64Matrix& matrix);

  static Fixed64Matrix CreateRotationX(Fixed64 radians);
  static Fixed64Matrix CreateRotationY(Fixed64 radians);
  static Fixed64Matrix CreateRotationZ(Fixed64 radians);
  // `axis` is used as it is, not normalised.
  static Fixed64Matrix CreateFromAxisAngle(const Fixed64Vector3& axis, Fixed64 angle);
  static Fixed64Matrix AngleAxis(Fixed64 angle, const Fixed64Vector3& axis) { return CreateFromAxisAngle(axis, angle); }
  static Fixed64Matrix CreateFromQuaternion(const Fixed64Quaternion& quaternion);
  static Fixed64Matrix CreateFromYawPitchRoll(Fixed64 yaw, Fixed64 pitch, Fixed64 roll);
  // The rows are right, up and forward. Normalises the caller's `forward` in place.
  static Fixed64Matrix LookAt(Fixed64Vector3& forward, const Fixed64Vector3& upwards);
  static Fixed64Matrix CreateFromLookAt(const Fixed64Vector3& position, const Fixed64Vector3& target);

  friend constexpr bool operator==(const Fixed64Matrix&, const Fixed64Matrix&) = default;
  friend Fixed64Matrix operator+(const Fixed64Matrix& a, const Fixed64Matrix& b) { return Add(a, b); }
  friend Fixed64Matrix operator-(const Fixed64Matrix& a, const Fixed64Matrix& b) { return Add(a, Multiply(b, -1)); }
  friend Fixed64Matrix operator*(const Fixed64Matrix& a, const Fixed64Matrix& b) { return Multiply(a, b); }
};

inline constexpr Fixed64Matrix Fixed64Matrix::Zero{};
inline constexpr Fixed64Matrix Fixed64Matrix::Identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr Fixed64Matrix Fixed64Matrix::InternalIdentity = Identity;

}  // namespace Brask
