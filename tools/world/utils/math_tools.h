// Polygons, rotation arithmetic, normalisation and angle wrapping. Angles are degrees.
#pragma once

#include <span>

#include "tools/world/vectors.h"

namespace Brask::World::Utils::MathTools {

// Within a millionth of the larger magnitude.
bool Approximately(float a, float b);

// By the even-odd rule; for three-dimensional points, on the ground plane.
bool ContainsPoint(std::span<const Vec3> polygon, const Vec3& point);
bool ContainsPoint(std::span<const Vec2> polygon, const Vec2& point);
// True for vectors of one length that are at least, not at most, the angle apart.
bool CompareVectors(const Vec3& a, const Vec3& b, float angleError = 0);
Vec2 BezierCurve(float t, const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4);

Quat SubtractRotation(const Quat& b, const Quat& a);
Quat SubtractRotation(const Quat& rotation, const Vec3& eulerAngles);
Quat AddRotation(const Quat& a, const Quat& b);
Quat AddRotation(const Quat& rotation, const Vec3& eulerAngles);
Vec3 TransformDirection(const Quat& rotation, const Vec3& v);
Vec3 InverseTransformDirection(const Quat& rotation, const Vec3& v);
Vec3 RotateVectorFromTo(const Quat& from, const Quat& to, const Vec3& v);
Vec3 TransformPoint(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec3& localPoint);
Vec3 InverseTransformPoint(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec3& worldPoint);

// In [0, 100], to two decimals.
float FixedPercent(float value);
float Normalize(float value, float min, float max);
float Denormalize(float normalized, float min, float max);
// 1 in the middle of the range, falling to 0 at its ends.
float NormalizePeak(float value, float min, float max);
float NormalizePeak(float value, float min, float max, float power);
// 1 inside the range less a margin of `fade`. The upper margin fades over max - fade - min, so it starts below 1.
float NormalizeRange(float value, float min, float max, float fade);

float DegreeToRadian(float angle);
float RadianToDegree(float angle);
// In [0, 360]: a positive number of whole turns gives 360.
float NormalizeAngle(float angle);
// In [0, 360).
float NormalizeAngleInDegree(float angle);
float ClampAngle360(float angle, float min, float max);
float ClampAngle180(float angle, float min, float max);
// The range may cross the seam between 360 and 0.
float ClampAngle(float angle, float min, float max);

// About the vertical, or about a normal.
float SignedVectorAngle(const Vec3& a, const Vec3& b);
float SignedVectorAngle(const Vec3& a, const Vec3& b, const Vec3& normal);
// In [0, 360).
float VectorAngle(const Vec3& a, const Vec3& b, const Vec3& normal);
// The turning speed, which falls as the forward speed rises.
float CalculateAngularVelocity(const Vec3& velocity, const Vec3& maxVelocity, const Vec3& defaultVelocity);

// Between [0, 360) and (-180, 180].
float SignedAngle(float unsignedAngle);
float UnsignedAngle(float signedAngle);
Vec3 EulerToSigned(const Vec3& euler);
Vec3 SignedToEuler(const Vec3& signedEuler);
// The limits may come in either order.
Vec3 ClampSignedEuler(const Vec3& euler, const Vec3& min, const Vec3& max);
Vec3 ClampEuler(const Vec3& euler, const Vec3& min, const Vec3& max);

}  // namespace Brask::World::Utils::MathTools
