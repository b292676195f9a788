// Single-precision vectors. Y is up, +z is forward and +x is right.
#pragma once

// Vectors start as zero, rotations and matrices as the identity.
#define GLM_FORCE_CTOR_INIT
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <numbers>
#include <string>

namespace Brask::Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2Int = glm::ivec2;
using Vec3Int = glm::ivec3;

inline constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180;
inline constexpr float kRadiansToDegrees = 180 / std::numbers::pi_v<float>;

inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kLeft{-1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kDown{0, -1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kBack{0, 0, -1};

// Unlike std::clamp, accepts limits in the wrong order: the lower one is tested first.
constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }

// t is limited to [0, 1].
template <class T>
T Lerp(const T& from, const T& to, float t) {
  return from + (to - from) * Clamp01(t);
}

// Halves go to the even neighbour; the result saturates.
int RoundToInt(float value);

template <int N>
float SqrLength(const glm::vec<N, float>& v) {
  return glm::dot(v, v);
}

// Zero, and anything too short to have a direction, gives zero.
template <int N>
glm::vec<N, float> Normalized(const glm::vec<N, float>& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec<N, float>{};
}

// The engine's equality of vectors; == is exact.
template <int N>
bool NearlyEqual(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  return SqrLength(a - b) < 1e-10f;
}

// Unsigned, in degrees; 0 when either vector is zero.
float Angle(const Vec3& a, const Vec3& b);
float Angle(const Vec2& a, const Vec2& b);

// The part of v along a direction; zero when the direction is.
Vec3 Project(const Vec3& v, const Vec3& direction);

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance);

// "(1.00, 2.00, 3.00)"
std::string ToString(const Vec2& v);
std::string ToString(const Vec3& v);
std::string ToString(const Vec4& v);

}  // namespace Brask::Engine
