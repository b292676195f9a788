/*
 * Tests polygons, combines rotations, fades values over ranges and wraps angles, in free functions
 * that keep no state. Much of the angle code rests on SignedAngle and UnsignedAngle, which shift
 * by a single turn at most; NormalizeAngleInDegree therefore takes whole turns off before it uses
 * them.
 */
#include "tools/world/utils/math_tools.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace Brask::World::Utils::MathTools {
namespace {

using Engine::Clamp;
using Engine::Clamp01;

constexpr float kTurn = 360;
constexpr float kHalfTurn = 180;

// Counts the edges that a ray from the point along +x crosses, in the plane of x and the other axis.
template <class Point>
bool IsInside(std::span<const Point> polygon, const Point& p, int other) {
  bool inside = false;
  // j trails i by one and starts at the last point, which closes the outline. With no points it
  // wraps around, but the loop does not run and the answer is false.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point& a = polygon[i];
    const Point& b = polygon[j];
    // Skips edges with both ends on one side. As an end at the point's own level counts as above,
    // a corner that the outline passes through is counted once, and level edges, which would
    // divide by zero below, drop out.
    if ((p[other] >= a[other]) == (p[other] >= b[other])) continue;
    // The right side is the x at which the edge reaches the point's level: from (2, 0) to (4, 2),
    // level 1 is reached at 3.
    if (p.x < a.x + (p[other] - a[other]) * (b.x - a.x) / (b[other] - a[other])) inside = !inside;
  }
  return inside;
}

// Whether the first angle lies less than half a turn after the second; both are in [0, 360).
bool IsAfter(float angle, float other) {
  // Folding takes half a turn off the upper half, so angles in different halves compare the other
  // way round: 10 is after 350, as 10 < 170, but 200 is not after 10, as 20 > 10.
  const auto fold = [](float value) { return value > kHalfTurn ? value - kHalfTurn : value; };
  const bool sameHalf = (angle > kHalfTurn) == (other > kHalfTurn);
  return sameHalf ? fold(angle) > fold(other) : fold(angle) < fold(other);
}

}  // namespace

// The equality test is needed for two zeros, whose tolerance is 0. Nothing else counts as close to
// zero, since the tolerance shrinks with the values.
bool Approximately(float a, float b) { return a == b || std::abs(a - b) < 1e-6f * std::max(std::abs(a), std::abs(b)); }

bool ContainsPoint(std::span<const Vec3> polygon, const Vec3& point) { return IsInside(polygon, point, 2); }
bool ContainsPoint(std::span<const Vec2> polygon, const Vec2& point) { return IsInside(polygon, point, 1); }

bool CompareVectors(const Vec3& a, const Vec3& b, float angleError) {
  if (!Approximately(glm::length(a), glm::length(b))) return false;
  // Rounding can take the product of two unit vectors past 1.
  const float cosine = std::min(glm::dot(Engine::Normalized(a), Engine::Normalized(b)), 1.0f);
  return std::cos(DegreeToRadian(angleError)) >= cosine;
}

// Starts at p1 for t = 0 and ends at p4 for t = 1; halfway the weights are 1/8, 3/8, 3/8 and 1/8.
Vec2 BezierCurve(float t, const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4) {
  const float u = 1 - t;
  return u * u * u * p1 + 3 * u * u * t * p2 + 3 * u * t * t * p3 + t * t * t * p4;
}

// The difference is expressed in the frame of a, so it has to be added on the right:
// AddRotation(a, SubtractRotation(b, a)) gives b again.
Quat SubtractRotation(const Quat& b, const Quat& a) { return Engine::Inverse(a) * b; }

Quat SubtractRotation(const Quat& rotation, const Vec3& eulerAngles) {
  return SubtractRotation(rotation, Engine::FromEuler(eulerAngles));
}

Quat AddRotation(const Quat& a, const Quat& b) { return a * b; }
Quat AddRotation(const Quat& rotation, const Vec3& eulerAngles) { return rotation * Engine::FromEuler(eulerAngles); }
Vec3 TransformDirection(const Quat& rotation, const Vec3& v) { return rotation * v; }
Vec3 InverseTransformDirection(const Quat& rotation, const Vec3& v) { return Engine::Inverse(rotation) * v; }

Vec3 RotateVectorFromTo(const Quat& from, const Quat& to, const Vec3& v) {
  // Comes to to * inverse(from) * v: the vector keeps its direction within the frame while the
  // frame turns.
  return TransformDirection(from, SubtractRotation(to, from) * InverseTransformDirection(from, v));
}

Vec3 TransformPoint(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec3& localPoint) {
  return Engine::MultiplyPoint(Engine::Compose(position, rotation, scale), localPoint);
}

Vec3 InverseTransformPoint(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec3& worldPoint) {
  // Needs a scale without zeros, as the matrix has no inverse otherwise.
  return Engine::MultiplyPoint(Engine::Inverse(Engine::Compose(position, rotation, scale)), worldPoint);
}

// In the default rounding mode ties go to the even digit, so 0.125 gives 0.12.
float FixedPercent(float value) { return static_cast<float>(std::nearbyint(Clamp(value, 0, 100) * 100.0) / 100); }
// The range must have a width: equal limits divide zero by zero.
float Normalize(float value, float min, float max) { return (Clamp(value, min, max) - min) / (max - min); }
// Does not clamp: 1.5 on a range of 0 to 10 gives 15.
float Denormalize(float normalized, float min, float max) { return (max - min) * normalized + min; }

float NormalizePeak(float value, float min, float max) {
  const float middle = (min + max) / 2;
  // Both slopes are measured against half the width: on 0 to 10, 2 gives 0.4 and 9 gives 0.2.
  if (value >= min && value < middle) return Clamp01(Normalize(value - min, 0, middle - min));
  if (value > middle && value <= max) return Clamp01(Normalize(max - value, 0, middle - min));
  // The exact middle falls through both tests above, and so does a range without width, which thus
  // never reaches the division.
  return value == middle ? 1 : 0;
}

float NormalizePeak(float value, float min, float max, float power) {
  // Powers above 1 sharpen the peak: 0.5 squared is 0.25. Power 0 gives 1 even outside the range.
  return std::pow(NormalizePeak(value, min, max), power);
}

float NormalizeRange(float value, float min, float max, float fade) {
  if (value >= min && value < min + fade) return Clamp01(Normalize(value - min, 0, fade));
  if (value > max - fade && value <= max) return Clamp01(Normalize(max - value, 0, max - fade - min));
  return value >= min + fade && value <= max - fade ? 1 : 0;
}

float DegreeToRadian(float angle) { return angle * std::numbers::pi_v<float> / kHalfTurn; }
float RadianToDegree(float angle) { return angle * Engine::kRadiansToDegrees; }

float NormalizeAngle(float angle) {
  const float wrapped = NormalizeAngleInDegree(angle);
  // Keeps a full turn apart from none: 720 gives 360, but 0 and -360 give 0.
  return wrapped == 0 && angle > 0 ? kTurn : wrapped;
}

// The remainder keeps the sign of the angle: -450 leaves -90, which becomes 270.
float NormalizeAngleInDegree(float angle) { return UnsignedAngle(std::fmod(angle, kTurn)); }
float ClampAngle360(float angle, float min, float max) { return Clamp(NormalizeAngle(angle), min, max); }

float ClampAngle180(float angle, float min, float max) {
  const bool facesForward = angle < 90 || angle > 270;
  if (!facesForward) return UnsignedAngle(Clamp(angle, min, max));
  // Signed angles let the range span 0: with limits 330 and 20, an angle of 300 is clamped as -60
  // to -30 and returned as 330.
  return UnsignedAngle(Clamp(SignedAngle(angle), SignedAngle(min), SignedAngle(max)));
}

float ClampAngle(float angle, float min, float max) {
  angle = NormalizeAngleInDegree(angle);
  min = NormalizeAngleInDegree(min);
  max = NormalizeAngleInDegree(max);
  // Raises to the minimum, then lowers to the maximum. From 350 to 20, 340 is not after 350 and
  // becomes 350; 30 is, but 20 is not after 30, so the result is 20.
  const float raised = IsAfter(angle, min) ? angle : min;
  return IsAfter(max, raised) ? raised : max;
}

float SignedVectorAngle(const Vec3& a, const Vec3& b) { return SignedVectorAngle(a, b, Engine::kUp); }

float SignedVectorAngle(const Vec3& a, const Vec3& b, const Vec3& normal) {
  const float angle = Engine::Angle(a, b);
  // The side of the normal on which the cross product lies gives the sign: about +y, +z to +x is
  // 90 and +x to +z is -90.
  return glm::dot(normal, glm::cross(a, b)) < 0 ? -angle : angle;
}

float VectorAngle(const Vec3& a, const Vec3& b, const Vec3& normal) {
  // The added turn lifts -90 to 270, and the remainder brings 450 back to 90.
  return std::fmod(SignedVectorAngle(a, b, normal) + kTurn, kTurn);
}

float CalculateAngularVelocity(const Vec3& velocity, const Vec3& maxVelocity, const Vec3& defaultVelocity) {
  // Leaving here also avoids 0 / 0 when the maximum is 0 as well.
  if (velocity.z == 0) return defaultVelocity.y;
  const float slack = Clamp(1 - Normalize(std::abs(velocity.z), 0, maxVelocity.z), 0.1f, 1);
  // Squared, so half the maximum speed leaves a quarter of the turning rate; the floor of 0.1
  // leaves a hundredth at full speed.
  return defaultVelocity.y * slack * slack;
}

// Exactly half a turn stays positive: 180 is kept, while 270 becomes -90.
float SignedAngle(float unsignedAngle) { return unsignedAngle > kHalfTurn ? unsignedAngle - kTurn : unsignedAngle; }
float UnsignedAngle(float signedAngle) { return signedAngle < 0 ? signedAngle + kTurn : signedAngle; }
Vec3 EulerToSigned(const Vec3& euler) { return {SignedAngle(euler.x), SignedAngle(euler.y), SignedAngle(euler.z)}; }

Vec3 SignedToEuler(const Vec3& signedEuler) {
  return {UnsignedAngle(signedEuler.x), UnsignedAngle(signedEuler.y), UnsignedAngle(signedEuler.z)};
}

Vec3 ClampSignedEuler(const Vec3& euler, const Vec3& min, const Vec3& max) {
  // Ordered for each component, because a clamp needs its lower limit first.
  return glm::clamp(euler, glm::min(min, max), glm::max(min, max));
}

Vec3 ClampEuler(const Vec3& euler, const Vec3& min, const Vec3& max) {
  return SignedToEuler(ClampSignedEuler(EulerToSigned(euler), EulerToSigned(min), EulerToSigned(max)));
}

}  // namespace Brask::World::Utils::MathTools
