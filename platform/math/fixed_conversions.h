// Between the battle's fixed-point numbers and the engine's floats.
#pragma once

#include "core/math/fixed64_vector3.h"
#include "platform/math/vector.h"

namespace Brask::MathViewUtils {

// Converts numbers and vectors between fixed point and float, component by component; the raw
// value counts steps of 2^-32, so 3 * 2^31 becomes 1.5, and finer digits may be lost.
inline float ToFloat(Fixed64 value) { return static_cast<float>(value.RawValue()) * 0x1p-32f; }

inline Engine::Vec3 ToVector3(const Fixed64Vector3& vector) {
  return {ToFloat(vector.x), ToFloat(vector.y), ToFloat(vector.z)};
}

inline Fixed64Vector3 ToVector3Fixed(const Engine::Vec3& vector) {
  return {Fixed64::FromFloat(vector.x), Fixed64::FromFloat(vector.y), Fixed64::FromFloat(vector.z)};
}

}  // namespace Brask::MathViewUtils
