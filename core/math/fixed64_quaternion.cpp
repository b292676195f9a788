/*
 * Builds, combines, blends and applies rotations held as quaternions. The angle-based builders
 * take their sines and cosines from HalfAngle, while Slerp and RotateTowards share Arc, which
 * first picks the shorter way round. LookRotation and CreateFromMatrix come in through a matrix
 * whose rows are the turned axes. Most of the formulas count on unit length, which is why sums
 * such as those in LerpUnclamped are normalised before they are returned.
 */
#include "core/math/fixed64_quaternion.h"

#include "core/base/format.h"
#include "core/math/fixed64_matrix.h"
#include "core/math/fixed_math.h"

namespace Brask {
namespace {

// A quaternion stores half the turn. CreateFromYawPitchRoll unpacks this by position, so sin must
// stay declared before cos.
struct HalfAngle {
  explicit HalfAngle(Fixed64 radians)
      : sin(Fixed64::Sin(radians * Fixed64::Half)), cos(Fixed64::Cos(radians * Fixed64::Half)) {}

  Fixed64 sin;
  Fixed64 cos;
};

// The shorter way from one rotation to another.
struct Arc {
  Arc(const Fixed64Quaternion& start, const Fixed64Quaternion& end) : from(start), to(end) {
    const Fixed64 cosine = Fixed64Quaternion::Dot(from, to);
    // A quaternion and its negation are the same rotation, so a negative cosine means the negated
    // end is nearer. With -0.5 the end is flipped and the half angle is Acos(0.5), 60 degrees: a
    // turn of 120 instead of 240.
    if (cosine < 0) to = Fixed64Quaternion::Multiply(to, -1);
    halfAngle = Fixed64::Acos(Fixed64::Abs(cosine));
  }

  Fixed64Quaternion PointAt(Fixed64 t) const {
    // The weights are sines of the two parts of the arc, so t = 0 gives from, t = 1 gives to, and
    // unit ends give a unit result. When halfAngle is 0 both sines are 0, and so is the sum.
    const Fixed64Quaternion sum = Fixed64Quaternion::Multiply(from, Fixed64::Sin((1 - t) * halfAngle)) +
                                  Fixed64Quaternion::Multiply(to, Fixed64::Sin(t * halfAngle));
    return Fixed64Quaternion::Multiply(sum, 1 / Fixed64::Sin(halfAngle));
  }

  Fixed64Quaternion from;
  Fixed64Quaternion to;
  Fixed64 halfAngle;
};

}  // namespace

void Fixed64Quaternion::Normalize() { *this = Multiply(*this, 1 / Fixed64::Sqrt(Dot(*this, *this))); }

Fixed64Vector3 Fixed64Quaternion::EulerAngles() const {
  const Fixed64 yy = y * y;
  // The same terms as in Fixed64Matrix::EulerAngles, written out from the quaternion, so the
  // closing -1 is needed here too.
  const Fixed64 aboutX = Fixed64::Atan2(2 * (y * z - w * x), -2 * (x * x + yy) + 1);
  // Rounding can push the sine just past 1 or -1, where Asin has no answer.
  const Fixed64 aboutY = Fixed64::Asin(FixedMath::Clamp(-2 * (x * z + w * y), -1, 1));
  const Fixed64 aboutZ = Fixed64::Atan2(2 * (x * y - w * z), -2 * (yy + z * z) + 1);
  return (Fixed64Vector3(aboutX, aboutY, aboutZ) * Fixed64::Rad2Deg) * -1;
}

std::string Fixed64Quaternion::ToString() const {
  return Format("({0}, {1}, {2}, {3})", x.AsFloat(), y.AsFloat(), z.AsFloat(), w.AsFloat());
}

Fixed64Quaternion Fixed64Quaternion::FromToRotation(const Fixed64Vector3& fromVector, const Fixed64Vector3& toVector) {
  const Fixed64Vector3 axis = Fixed64Vector3::Cross(fromVector, toVector);
  const Fixed64 lengths = Fixed64::Sqrt(fromVector.SqrMagnitude() * toVector.SqrMagnitude());
  // Adding the lengths to the dot product gives the half angle without trigonometry, and the
  // inputs need not be unit length. From x to y the parts are (0, 0, 1, 1), normalised to about
  // (0, 0, 0.707, 0.707), a quarter turn about z. Opposite vectors would leave all four parts
  // zero.
  Fixed64Quaternion result(axis.x, axis.y, axis.z, Fixed64Vector3::Dot(fromVector, toVector) + lengths);
  result.Normalize();
  return result;
}

Fixed64Quaternion Fixed64Quaternion::AngleAxis(Fixed64 angle, const Fixed64Vector3& axis) {
  // Scaling the axis before it is normalised changes only the rounding, which is part of the result.
  const Fixed64Vector3 unit = (axis * Fixed64::Deg2Rad).Normalized();
  const HalfAngle half(angle * Fixed64::Deg2Rad);
  return {unit.x * half.sin, unit.y * half.sin, unit.z * half.sin, half.cos};
}

Fixed64Quaternion Fixed64Quaternion::Euler(Fixed64 pitch, Fixed64 yaw, Fixed64 roll) {
  return CreateFromYawPitchRoll(yaw * Fixed64::Deg2Rad, pitch * Fixed64::Deg2Rad, roll * Fixed64::Deg2Rad);
}

Fixed64Quaternion Fixed64Quaternion::CreateFromYawPitchRoll(Fixed64 yaw, Fixed64 pitch, Fixed64 roll) {
  const auto [sy, cy] = HalfAngle(yaw);
  const auto [sp, cp] = HalfAngle(pitch);
  const auto [sr, cr] = HalfAngle(roll);
  // The product yaw * pitch * roll multiplied out, so a vector is rolled first, then pitched, then
  // yawed.
  return {(cy * sp) * cr + (sy * cp) * sr, (sy * cp) * cr - (cy * sp) * sr, (cy * cp) * sr - (sy * sp) * cr,
          (cy * cp) * cr + (sy * sp) * sr};
}

Fixed64Quaternion Fixed64Quaternion::CreateFromMatrix(const Fixed64Matrix& matrix) {
  const Fixed64Matrix& m = matrix;
  constexpr Fixed64 kHalf = Fixed64::Half;
  // For a rotation matrix the trace plus 1 is 4 * w * w, so s is twice w. The identity has trace
  // 3, so s = 2 and w = 1. A positive trace keeps s above 1, well away from dividing by zero.
  if (m.Trace() > 0) {
    const Fixed64 s = Fixed64::Sqrt(m.Trace() + 1);
    const Fixed64 k = kHalf / s;
    return {(m.M23 - m.M32) * k, (m.M31 - m.M13) * k, (m.M12 - m.M21) * k, kHalf * s};
  }
  // With w small, the largest diagonal entry marks the largest of x, y and z, and that one is
  // taken from the root so that s stays large. A half turn about x has the diagonal 1, -1, -1,
  // which gives s = 2, x = 1 and w = 0.
  if (m.M11 >= m.M22 && m.M11 >= m.M33) {
    const Fixed64 s = Fixed64::Sqrt(1 + m.M11 - m.M22 - m.M33);
    const Fixed64 k = kHalf / s;
    return {kHalf * s, (m.M12 + m.M21) * k, (m.M13 + m.M31) * k, (m.M23 - m.M32) * k};
  }
  if (m.M22 > m.M33) {
    const Fixed64 s = Fixed64::Sqrt(1 + m.M22 - m.M11 - m.M33);
    const Fixed64 k = kHalf / s;
    return {(m.M21 + m.M12) * k, kHalf * s, (m.M32 + m.M23) * k, (m.M31 - m.M13) * k};
  }
  const Fixed64 s = Fixed64::Sqrt(1 + m.M33 - m.M11 - m.M22);
  const Fixed64 k = kHalf / s;
  return {(m.M31 + m.M13) * k, (m.M32 + m.M23) * k, kHalf * s, (m.M12 - m.M21) * k};
}

Fixed64Quaternion Fixed64Quaternion::LookRotation(Fixed64Vector3& forward, const Fixed64Vector3& upwards) {
  return CreateFromMatrix(Fixed64Matrix::LookAt(forward, upwards));
}

Fixed64Quaternion Fixed64Quaternion::Multiply(const Fixed64Quaternion& a, const Fixed64Quaternion& b) {
  const Fixed64Vector3 axisA(a.x, a.y, a.z);
  const Fixed64Vector3 axisB(b.x, b.y, b.z);
  const Fixed64Vector3 axis = axisA * b.w + axisB * a.w + Fixed64Vector3::Cross(axisA, axisB);
  return {axis.x, axis.y, axis.z, a.w * b.w - Fixed64Vector3::Dot(axisA, axisB)};
}

Fixed64Quaternion Fixed64Quaternion::Inverse(const Fixed64Quaternion& rotation) {
  // Dividing by the squared length makes this hold for quaternions that are not unit length.
  return Multiply(Conjugate(rotation), 1 / Dot(rotation, rotation));
}

Fixed64 Fixed64Quaternion::Angle(const Fixed64Quaternion& a, const Fixed64Quaternion& b) {
  const Fixed64 degrees = (Fixed64::Acos((b * Inverse(a)).w) * 2) * Fixed64::Rad2Deg;
  // Acos doubled runs from 0 to 360, so the long way is folded back: w = -0.5 gives 240, then 120.
  return degrees > 180 ? 360 - degrees : degrees;
}

Fixed64Quaternion Fixed64Quaternion::Slerp(const Fixed64Quaternion& from, const Fixed64Quaternion& to, Fixed64 t) {
  return Arc(from, to).PointAt(FixedMath::Clamp01(t));
}

Fixed64Quaternion Fixed64Quaternion::RotateTowards(const Fixed64Quaternion& from, const Fixed64Quaternion& to,
                                                   Fixed64 maxDegreesDelta) {
  const Arc arc(from, to);
  const Fixed64 angle = arc.halfAngle * 2;
  const Fixed64 step = maxDegreesDelta * Fixed64::Deg2Rad;
  // Ends 120 degrees apart with a limit of 30 give t = 0.25. Returning early also avoids dividing
  // by a zero angle when the step is not negative. arc.to may be the negated form of the target,
  // which is the same rotation.
  return step >= angle ? arc.to : arc.PointAt(step / angle);
}

Fixed64Quaternion Fixed64Quaternion::Lerp(const Fixed64Quaternion& a, const Fixed64Quaternion& b, Fixed64 t) {
  return LerpUnclamped(a, b, FixedMath::Clamp01(t));
}

Fixed64Quaternion Fixed64Quaternion::LerpUnclamped(const Fixed64Quaternion& a, const Fixed64Quaternion& b, Fixed64 t) {
  // A straight blend cuts inside the unit sphere, hence the Normalize. Unlike Arc, it takes the
  // signs of a and b as they are.
  Fixed64Quaternion result = Multiply(a, 1 - t) + Multiply(b, t);
  result.Normalize();
  return result;
}

Fixed64Vector3 Fixed64Quaternion::operator*(const Fixed64Vector3& vec) const {
  // Doubled before the products round, so this is not the same as going through CreateFromQuaternion.
  const Fixed64Vector3 twice = Fixed64Vector3(x, y, z) * 2;
  const auto [xx, xy, xz] = x * twice;
  const auto [wx, wy, wz] = w * twice;
  const Fixed64 yy = y * twice.y;
  const Fixed64 yz = y * twice.z;
  const Fixed64 zz = z * twice.z;
  // With z and w about 0.707, zz and wz are 1, so (1, 0, 0) turns into (0, 1, 0).
  return {(1 - (yy + zz)) * vec.x + (xy - wz) * vec.y + (xz + wy) * vec.z,
          (xy + wz) * vec.x + (1 - (xx + zz)) * vec.y + (yz - wx) * vec.z,
          (xz - wy) * vec.x + (yz + wx) * vec.y + (1 - (xx + yy)) * vec.z};
}

}  // namespace Brask
