/*
 * Builds, reads and blends rotations and matrices on top of glm. Degenerate directions pass from
 * one function to the next: LookRotation falls back on FromToRotation, which uses AngleAxis for a
 * half turn. Inverse and Angle expect unit quaternions, and the blends normalise what they return.
 */
#include "platform/math/rotation.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace Brask::Engine {
namespace {

float ToPositiveDegrees(double radians) {
  // Rounding noise just below zero must read as 0, not as 360.
  constexpr double kNoise = 1e-4;
  const double degrees = radians * 180 / std::numbers::pi;
  return static_cast<float>(degrees < -kNoise ? degrees + 360 : std::max(degrees, 0.0));
}

Vec3 AnyPerpendicular(const Vec3& direction) {
  // The cross product vanishes for a direction along x; the up axis serves then.
  const Vec3 perpendicular = glm::cross(direction, kRight);
  return Normalized(SqrLength(perpendicular) > 1e-6f ? perpendicular : glm::cross(direction, kUp));
}

}  // namespace

Quat FromEuler(const Vec3& angles) {
  // The rightmost factor acts first.
  return AngleAxis(angles.y, kUp) * AngleAxis(angles.x, kRight) * AngleAxis(angles.z, kForward);
}

Vec3 ToEuler(const Quat& rotation) {
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
  // glm indexes the column first. For the product in FromEuler, this element is minus the sine of
  // the x angle.
  const double sinPitch = -m[2][1];
  // Within about 0.03 degrees of vertical, the arguments of the other arc tangents are close to
  // zero and would give mostly noise.
  if (std::abs(sinPitch) > 1 - 1e-7) {
    // Straight up or down, yaw and roll turn about the same axis; all of it is given to the yaw.
    return {sinPitch > 0 ? 90 : 270, ToPositiveDegrees(std::atan2(-m[0][2], m[0][0])), 0};
  }
  return {ToPositiveDegrees(std::asin(sinPitch)), ToPositiveDegrees(std::atan2(m[2][0], m[2][2])),
          ToPositiveDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quat AngleAxis(float angle, const Vec3& axis) {
  const Vec3 unit = Normalized(axis);
  return unit == Vec3{} ? Quat{} : glm::angleAxis(angle * kDegreesToRadians, unit);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 z = Normalized(forward);
  if (z == Vec3{}) return {};
  // Up is just a hint: it need not be perpendicular to forward, since the true up axis is rebuilt
  // below from the other two.
  const Vec3 x = Normalized(glm::cross(up, z));
  // Forward runs along up, so nothing fixes the roll.
  if (x == Vec3{}) return FromToRotation(kForward, z);
  return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = Normalized(from);
  const Vec3 b = Normalized(to);
  const float cosine = glm::dot(a, b);
  // For opposite directions both the cross product and 1 + cosine vanish, so an axis has to be
  // chosen.
  if (cosine < -1 + 1e-6f) return AngleAxis(180, AnyPerpendicular(a));
  // Normalising this halves the angle as a quaternion needs: at 90 degrees w goes from 1 to 0.707.
  // A zero direction leaves just w, the identity.
  return glm::normalize(Quat(1 + cosine, glm::cross(a, b)));
}

Quat Inverse(const Quat& rotation) { return glm::conjugate(rotation); }

Quat Normalized(const Quat& rotation) { return glm::normalize(rotation); }

float Angle(const Quat& a, const Quat& b) {
  const Quat turn = Inverse(a) * b;
  // A quaternion and its negative are the same rotation; the absolute value keeps the result
  // within 0 to 180. The arc tangent stays accurate for small angles, where an arc cosine would
  // not.
  return 2 * std::atan2(glm::length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * kRadiansToDegrees;
}

Quat Lerp(const Quat& from, const Quat& to, float t) {
  const float weight = Clamp01(t);
  // Negating one end when the dot product is negative picks the short way without changing the
  // rotation it stands for.
  return glm::normalize(from * (1 - weight) + (glm::dot(from, to) < 0 ? -to : to) * weight);
}

Quat Slerp(const Quat& from, const Quat& to, float t) { return glm::normalize(glm::slerp(from, to, Clamp01(t))); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxAngle) {
  const float angle = Angle(from, to);
  // With 30 degrees to go and a limit of 10, t is 1/3. Slerp limits t, so the target is not
  // overshot.
  return angle == 0 ? to : Slerp(from, to, maxAngle / angle);
}

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  return glm::scale(glm::translate(Mat4{}, position) * glm::mat4_cast(rotation), scale);
}

Mat4 Inverse(const Mat4& matrix) { return glm::determinant(matrix) == 0 ? Mat4(0) : glm::inverse(matrix); }

// Indexing a glm matrix gives a column, hence the transposition.
Vec4 Row(const Mat4& matrix, int row) { return glm::transpose(matrix)[row]; }

Vec3 MultiplyPoint(const Mat4& matrix, const Vec3& point) {
  const Vec4 result = matrix * Vec4(point, 1);
  return result.w == 0 ? Vec3{} : Vec3(result) / result.w;
}

// The fourth component 0 leaves out the translation.
Vec3 MultiplyVector(const Mat4& matrix, const Vec3& vector) { return matrix * Vec4(vector, 0); }

}  // namespace Brask::Engine
