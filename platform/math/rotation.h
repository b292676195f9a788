// Rotations and 4x4 matrices. Angles are degrees, and a positive yaw turns +z toward +x.
#pragma once

#include "platform/math/vector.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>

namespace Brask::Engine {

// Its constructor takes w first; QuatFromComponents has the order of files and scripts.
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline Quat QuatFromComponents(float x, float y, float z, float w) { return {w, x, y, z}; }

// Turns about z, then x, then y.
Quat FromEuler(const Vec3& angles);
// Each angle in [0, 360); x lies in [0, 90] or [270, 360).
Vec3 ToEuler(const Quat& rotation);

// These give the identity for a zero direction.
Quat AngleAxis(float angle, const Vec3& axis);
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat FromToRotation(const Vec3& from, const Vec3& to);

Quat Inverse(const Quat& rotation);
Quat Normalized(const Quat& rotation);
float Angle(const Quat& a, const Quat& b);

// All three go the short way round, and t is limited to [0, 1].
Quat Lerp(const Quat& from, const Quat& to, float t);
Quat Slerp(const Quat& from, const Quat& to, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxAngle);

// Scales, then rotates, then translates.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);
// Zero for a matrix that has no inverse.
Mat4 Inverse(const Mat4& matrix);
Vec4 Row(const Mat4& matrix, int row);
// With the perspective division.
Vec3 MultiplyPoint(const Mat4& matrix, const Vec3& point);
Vec3 MultiplyVector(const Mat4& matrix, const Vec3& vector);

}  // namespace Brask::Engine
