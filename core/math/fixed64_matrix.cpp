/*
 * Does the 3x3 matrix arithmetic and builds rotation matrices from angles, an axis, a quaternion
 * or a viewing direction. Both inverses share ScaledAdjugate but apply the determinant
 * differently. Yaw, pitch and roll go through a quaternion, and CreateFromLookAt goes through
 * LookAt. Fixed-point products round, so regrouping the factors of a product can change the
 * result.
 */
#include "core/math/fixed64_matrix.h"

#include "core/base/format.h"
#include "core/math/fixed64_quaternion.h"

namespace Brask {
namespace {

// The adjugate times a whole number. The factor goes in before each product rounds, which keeps more of its bits.
Fixed64Matrix ScaledAdjugate(const Fixed64Matrix& m, Fixed64 scale) {
  // The sign of a cofactor is built into the order of its arguments, and the list below is already
  // transposed: its second entry is M13 * M32 - M12 * M33.
  const auto cofactor = [scale](Fixed64 p, Fixed64 q, Fixed64 r, Fixed64 s) {
    return (scale * p) * q - (scale * r) * s;
  };
  return {
      cofactor(m.M22, m.M33, m.M23, m.M32), cofactor(m.M13, m.M32, m.M12, m.M33), cofactor(m.M12, m.M23, m.M22, m.M13),
      cofactor(m.M23, m.M31, m.M33, m.M21), cofactor(m.M11, m.M33, m.M31, m.M13), cofactor(m.M13, m.M21, m.M23, m.M11),
      cofactor(m.M21, m.M32, m.M31, m.M22), cofactor(m.M12, m.M31, m.M32, m.M11), cofactor(m.M11, m.M22, m.M21, m.M12)};
}

}  // namespace

Fixed64 Fixed64Matrix::Determinant() const {
  return (M11 * M22) * M33 + (M12 * M23) * M31 + (M13 * M21) * M32 - (M31 * M22) * M13 - (M32 * M23) * M11 -
         (M33 * M21) * M12;
}

Fixed64Vector3 Fixed64Matrix::EulerAngles() const {
  // With row vectors these sines come out negated, and the final -1 restores them: a quarter turn
  // from CreateRotationX has M32 = -1 and M33 = 0, which gives -90, then 90. The angles fit a
  // product CreateRotationZ * CreateRotationY * CreateRotationX.
  const Fixed64 aboutX = Fixed64::Atan2(M32, M33);
  const Fixed64 aboutY = Fixed64::Atan2(-M31, Fixed64::Sqrt(M32 * M32 + M33 * M33));
  const Fixed64 aboutZ = Fixed64::Atan2(M21, M11);
  return (Fixed64Vector3(aboutX, aboutY, aboutZ) * Fixed64::Rad2Deg) * -1;
}

int32_t Fixed64Matrix::GetHashCode() const {
  return Row1().GetHashCode() ^ Row2().GetHashCode() ^ Row3().GetHashCode();
}

std::string Fixed64Matrix::ToString() const {
  return Format("{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}|{8}", M11.RawValue(), M12.RawValue(), M13.RawValue(), M21.RawValue(),
                M22.RawValue(), M23.RawValue(), M31.RawValue(), M32.RawValue(), M33.RawValue());
}

Fixed64Matrix Fixed64Matrix::Add(const Fixed64Matrix& a, const Fixed64Matrix& b) {
  return FromRows(a.Row1() + b.Row1(), a.Row2() + b.Row2(), a.Row3() + b.Row3());
}

Fixed64Matrix Fixed64Matrix::Multiply(const Fixed64Matrix& a, const Fixed64Matrix& b) {
  // Vectors are rows, so the product applies a first and b second.
  return FromRows(Fixed64Vector3::Transform(a.Row1(), b), Fixed64Vector3::Transform(a.Row2(), b),
                  Fixed64Vector3::Transform(a.Row3(), b));
}

Fixed64Matrix Fixed64Matrix::Multiply(const Fixed64Matrix& matrix, Fixed64 scaleFactor) {
  return FromRows(matrix.Row1() * scaleFactor, matrix.Row2() * scaleFactor, matrix.Row3() * scaleFactor);
}

Fixed64Matrix Fixed64Matrix::Transpose(const Fixed64Matrix& matrix) {
  const Fixed64Matrix& m = matrix;
  return {m.M11, m.M21, m.M31, m.M12, m.M22, m.M32, m.M13, m.M23, m.M33};
}

Fixed64Matrix Fixed64Matrix::Absolute(const Fixed64Matrix& matrix) {
  return FromRows(Fixed64Vector3::Abs(matrix.Row1()), Fixed64Vector3::Abs(matrix.Row2()),
                  Fixed64Vector3::Abs(matrix.Row3()));
}

Fixed64Matrix Fixed64Matrix::Inverse(const Fixed64Matrix& matrix) {
  constexpr Fixed64 kScale = 1024;
  const Fixed64Matrix& m = matrix;
  // Scaling the first row scales the whole determinant by 1024. The adjugate gets the same factor,
  // so it cancels in the division: a uniform scale of 0.5 gives 256 / 128 = 2 on the diagonal.
  const auto [a, b, c] = m.Row1() * kScale;
  const Fixed64 determinant = (a * m.M22) * m.M33 - (a * m.M23) * m.M32 - (b * m.M21) * m.M33 + (b * m.M23) * m.M31 +
                              (c * m.M21) * m.M32 - (c * m.M22) * m.M31;
  // Tested after rounding, so a determinant too small to represent counts as singular too.
  if (determinant == 0) {
    constexpr Fixed64Vector3 kInfinite(Fixed64::PositiveInfinity);
    return FromRows(kInfinite, kInfinite, kInfinite);
  }
  const Fixed64Matrix adjugate = ScaledAdjugate(m, kScale);
  return FromRows(adjugate.Row1() / determinant, adjugate.Row2() / determinant, adjugate.Row3() / determinant);
}

Fixed64Matrix Fixed64Matrix::Invert(const Fixed64Matrix& matrix) {
  // One rounded reciprocal serves the whole matrix, so its error grows with the size of an entry.
  return Multiply(ScaledAdjugate(matrix, 1), 1 / matrix.Determinant());
}

Fixed64Matrix Fixed64Matrix::CreateRotationX(Fixed64 radians) {
  const Fixed64 c = Fixed64::Cos(radians);
  const Fixed64 s = Fixed64::Sin(radians);
  return FromRows({1, 0, 0}, {0, c, s}, {0, -s, c});
}

Fixed64Matrix Fixed64Matrix::CreateRotationY(Fixed64 radians) {
  const Fixed64 c = Fixed64::Cos(radians);
  const Fixed64 s = Fixed64::Sin(radians);
  // The sines have the opposite signs to those about x and z, because a positive quarter turn here
  // takes z to x.
  return FromRows({c, 0, -s}, {0, 1, 0}, {s, 0, c});
}

Fixed64Matrix Fixed64Matrix::CreateRotationZ(Fixed64 radians) {
  const Fixed64 c = Fixed64::Cos(radians);
  const Fixed64 s = Fixed64::Sin(radians);
  return FromRows({c, s, 0}, {-s, c, 0}, {0, 0, 1});
}

Fixed64Matrix Fixed64Matrix::CreateFromAxisAngle(const Fixed64Vector3& axis, Fixed64 angle) {
  const Fixed64 c = Fixed64::Cos(angle);
  // With a unit axis the result is a pure rotation: (1, 0, 0) gives the rows of CreateRotationX.
  const auto diagonal = [c](Fixed64 a) { return a * a + c * (1 - a * a); };
  const auto mixed = [c](Fixed64 a, Fixed64 b) { return a * b - c * (a * b); };
  const auto [x, y, z] = axis;
  const auto [sx, sy, sz] = Fixed64::Sin(angle) * axis;
  return FromRows({diagonal(x), mixed(x, y) + sz, mixed(x, z) - sy}, {mixed(x, y) - sz, diagonal(y), mixed(y, z) + sx},
                  {mixed(x, z) + sy, mixed(y, z) - sx, diagonal(z)});
}

Fixed64Matrix Fixed64Matrix::CreateFromQuaternion(const Fixed64Quaternion& quaternion) {
  const auto [x, y, z, w] = quaternion;
  // Holds for a unit quaternion, since nothing here divides by the length. An all-zero one gives
  // the identity matrix.
  return FromRows({1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (z * x - y * w)},
                  {2 * (x * y - z * w), 1 - 2 * (z * z + x * x), 2 * (y * z + x * w)},
                  {2 * (z * x + y * w), 2 * (y * z - x * w), 1 - 2 * (y * y + x * x)});
}

Fixed64Matrix Fixed64Matrix::CreateFromYawPitchRoll(Fixed64 yaw, Fixed64 pitch, Fixed64 roll) {
  return CreateFromQuaternion(Fixed64Quaternion::CreateFromYawPitchRoll(yaw, pitch, roll));
}

Fixed64Matrix Fixed64Matrix::LookAt(Fixed64Vector3& forward, const Fixed64Vector3& upwards) {
  forward.Normalize();
  // forward must be unit length by now, so that the second cross product needs no normalising.
  // upwards may lean towards forward but must not be parallel to it, where this cross product is
  // zero and right has no direction.
  const Fixed64Vector3 right = Fixed64Vector3::Cross(upwards, forward).Normalized();
  return FromRows(right, Fixed64Vector3::Cross(forward, right), forward);
}

Fixed64Matrix Fixed64Matrix::CreateFromLookAt(const Fixed64Vector3& position, const Fixed64Vector3& target) {
  Fixed64Vector3 forward = target - position;
  return LookAt(forward, Fixed64Vector3::up);
}

}  // namespace Brask
