/*
 * Holds the 3D vector operations that need the matrix type, text formatting or the FixedMath
 * functions. Most work on each component alone; Angle and ClampMagnitude use the whole length, and
 * the two transforms combine the components with the rows of a matrix.
 */
#include "core/math/fixed64_vector3.h"

#include <utility>

#include "core/base/format.h"
#include "core/math/fixed64_matrix.h"
#include "core/math/fixed_math.h"

namespace Brask {

// Axis::None matches no test and leaves the vector unchanged. The overload that takes a number
// fills a whole vector with it and calls this one.
Fixed64Vector3 Fixed64Vector3::AdjustAxis(const Fixed64Vector3& source, Axis targetAxis) {
  if (targetAxis == Axis::X) x = source.x;
  if (targetAxis == Axis::Y) y = source.y;
  if (targetAxis == Axis::Z) z = source.z;
  return *this;
}

void Fixed64Vector3::Swap(Fixed64Vector3& vector1, Fixed64Vector3& vector2) { std::swap(vector1, vector2); }

std::string Fixed64Vector3::ToString() const {
  return Format("({0}, {1}, {2})", x.AsFloat3(), y.AsFloat3(), z.AsFloat3());
}

Fixed64 Fixed64Vector3::Angle(const Fixed64Vector3& a, const Fixed64Vector3& b) {
  return Fixed64::Acos(Dot(a.Normalized(), b.Normalized())) * Fixed64::Rad2Deg;
}

// The length is compared squared, so only a vector that is too long pays for a root.
Fixed64Vector3 Fixed64Vector3::ClampMagnitude(const Fixed64Vector3& vector, Fixed64 maxLength) {
  return vector.SqrMagnitude() > maxLength * maxLength ? vector.Normalized() * maxLength : vector;
}

Fixed64Vector3 Fixed64Vector3::Abs(const Fixed64Vector3& other) {
  return {Fixed64::Abs(other.x), Fixed64::Abs(other.y), Fixed64::Abs(other.z)};
}

Fixed64Vector3 Fixed64Vector3::Min(const Fixed64Vector3& a, const Fixed64Vector3& b) {
  return {FixedMath::Min(a.x, b.x), FixedMath::Min(a.y, b.y), FixedMath::Min(a.z, b.z)};
}

Fixed64Vector3 Fixed64Vector3::Max(const Fixed64Vector3& a, const Fixed64Vector3& b) {
  return {FixedMath::Max(a.x, b.x), FixedMath::Max(a.y, b.y), FixedMath::Max(a.z, b.z)};
}

Fixed64Vector3 Fixed64Vector3::Transform(const Fixed64Vector3& position, const Fixed64Matrix& matrix) {
  return position.x * matrix.Row1() + position.y * matrix.Row2() + position.z * matrix.Row3();
}

// For a pure rotation the transpose is the inverse, so this undoes Transform, up to rounding.
Fixed64Vector3 Fixed64Vector3::TransposedTransform(const Fixed64Vector3& position, const Fixed64Matrix& matrix) {
  return {Dot(position, matrix.Row1()), Dot(position, matrix.Row2()), Dot(position, matrix.Row3())};
}

}  // namespace Brask
