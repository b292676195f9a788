// Short ways to write, print and compare fixed-point values in tests.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <ostream>

#include "core/math/fixed64.h"
#include "core/math/fixed64_vector2.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

constexpr Fixed64 Raw(uint64_t bits) { return Fixed64::FromRaw(static_cast<int64_t>(bits)); }
constexpr Fixed64 Fx(double value) { return Fixed64::FromDouble(value); }

inline void PrintTo(Fixed64 value, std::ostream* out) {
  *out << value.AsDouble() << " [0x" << std::hex << value.RawValue() << std::dec << "]";
}

inline void PrintTo(const Fixed64Vector2& value, std::ostream* out) {
  *out << testing::PrintToString(std::tuple(value.x, value.y));
}

inline void PrintTo(const Fixed64Vector3& value, std::ostream* out) {
  *out << testing::PrintToString(std::tuple(value.x, value.y, value.z));
}

// A Fixed64Vector3 within `tolerance` of the expected one on every axis.
MATCHER_P2(IsNear, expected, tolerance, "") {
  const Fixed64Vector3 error = Fixed64Vector3::Abs(arg - expected);
  return error.x <= Fx(tolerance) && error.y <= Fx(tolerance) && error.z <= Fx(tolerance);
}

}  // namespace Brask
