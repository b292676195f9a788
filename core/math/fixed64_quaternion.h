// Rotations of the deterministic geometry.
#pragma once

#include <string>

#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// A declaration is enough for the reference parameter below, and it keeps the two headers from
// including each other.
struct Fixed64Matrix;

// Angles are in degrees unless stated. The default value is all zero, not the identity.
struct Fixed64Quaternion {
  // For a rotation, x, y and z are the unit axis times the sine of half the angle, and w is the
  // cosine of half the angle. Nothing enforces unit length: the constructor and Set store what
  // they are given.
  Fixed64 x;
  Fixed64 y;
  Fixed64 z;
  Fixed64 w;

  // Defined after the struct, because a constexpr value of this type needs the complete type.
  static const Fixed64Quaternion identity;

  constexpr Fixed64Quaternion() = default;
  constexpr Fixed64Quaternion(Fixed64 newX, Fixed64 newY, Fixed64 newZ, Fixed64 newW)
      : x(newX), y(newY), z(newZ), w(newW) {}

  constexpr void Set(Fixed64 newX, Fixed64 newY, Fixed64 newZ, Fixed64 newW) { *this = {newX, newY, newZ, newW}; }
  void SetFromToRotation(const Fixed64Vector3& fromDirection, const Fixed64Vector3& toDirection) {
    *this = FromToRotation(fromDirection, toDirection);
  }
  void Normalize();

  Fixed64Vector3 EulerAngles() const;
  std::string ToString() const;

  static Fixed64Quaternion FromToRotation(const Fixed64Vector3& fromVector, const Fixed64Vector3& toVector);
  static Fixed64Quaternion AngleAxis(Fixed64 angle, const Fixed64Vector3& axis);
  // Pitch about x, yaw about y, roll about z.
  static Fixed64Quaternion Euler(Fixed64 pitch, Fixed64 yaw, Fixed64 roll);
  static Fixed64Quaternion Euler(const Fixed64Vector3& eulerAngles) {
    return Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
  }
  // In radians.
  static Fixed64Quaternion CreateFromYawPitchRoll(Fixed64 yaw, Fixed64 pitch, Fixed64 roll);
  // Expects a pure rotation with the axes in its rows, as LookAt builds it. Scale in the matrix
  // would distort the result.
  static Fixed64Quaternion CreateFromMatrix(const Fixed64Matrix& matrix);
  // Normalises the caller's `forward` in place. Steering passes a shared vector, and battles depend on the change.
  static Fixed64Quaternion LookRotation(Fixed64Vector3& forward, const Fixed64Vector3& upwards = Fixed64Vector3::up);

  // Works part by part, as a step in blending. To combine two rotations, use the product instead.
  static Fixed64Quaternion Add(const Fixed64Quaternion& a, const Fixed64Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  static Fixed64Quaternion Subtract(const Fixed64Quaternion& a, const Fixed64Quaternion& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  static Fixed64Quaternion Multiply(const Fixed64Quaternion& a, Fixed64 factor) {
    return {a.x * factor, a.y * factor, a.z * factor, a.w * factor};
  }
  // Applies b first, then a, the reverse of the order in Fixed64Matrix products. Swapping the two
  // generally gives another rotation.
  static Fixed64Quaternion Multiply(const Fixed64Quaternion& a, const Fixed64Quaternion& b);
  // For unit quaternions this is the cosine of half the angle between them, and its sign tells Arc
  // whether to flip the end. A quaternion with itself gives the squared length, which Normalize
  // and Inverse use.
  static Fixed64 Dot(const Fixed64Quaternion& a, const Fixed64Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The opposite rotation for a unit quaternion. Inverse also corrects for the length.
  static Fixed64Quaternion Conjugate(const Fixed64Quaternion& value) { return {-value.x, -value.y, -value.z, value.w}; }
  static Fixed64Quaternion Inverse(const Fixed64Quaternion& rotation);
  // In degrees, from 0 to 180, whichever way round the two lie.
  static Fixed64 Angle(const Fixed64Quaternion& a, const Fixed64Quaternion& b);

  // Gives the zero quaternion when the two rotations are the same.
  static Fixed64Quaternion Slerp(const Fixed64Quaternion& from, const Fixed64Quaternion& to, Fixed64 t);
  static Fixed64Quaternion RotateTowards(const Fixed64Quaternion& from, const Fixed64Quaternion& to,
                                         Fixed64 maxDegreesDelta);
  static Fixed64Quaternion Lerp(const Fixed64Quaternion& a, const Fixed64Quaternion& b, Fixed64 t);
  // A t outside 0 to 1 carries on past the ends, where Lerp stops at them.
  static Fixed64Quaternion LerpUnclamped(const Fixed64Quaternion& a, const Fixed64Quaternion& b, Fixed64 t);

  // Compares the parts exactly, so a quaternion and its negation differ although they rotate
  // alike.
  friend constexpr bool operator==(const Fixed64Quaternion&, const Fixed64Quaternion&) = default;
  friend Fixed64Quaternion operator+(const Fixed64Quaternion& a, const Fixed64Quaternion& b) { return Add(a, b); }
  friend Fixed64Quaternion operator-(const Fixed64Quaternion& a, const Fixed64Quaternion& b) { return Subtract(a, b); }
  friend Fixed64Quaternion operator*(const Fixed64Quaternion& a, const Fixed64Quaternion& b) { return Multiply(a, b); }
  // The rotated vector. The quaternion is not normalised first.
  Fixed64Vector3 operator*(const Fixed64Vector3& vec) const;
};

inline constexpr Fixed64Quaternion Fixed64Quaternion::identity{0, 0, 0, 1};

}  // namespace Brask
