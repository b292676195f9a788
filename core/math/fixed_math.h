// Scalar functions on Fixed64. Each product and quotient rounds, so the order of operations is part of each result.
#pragma once

#include <cstdint>

#include "core/math/fixed64.h"

namespace Brask::FixedMath {

inline constexpr Fixed64 Pi = Fixed64::Pi;
inline constexpr Fixed64 PI = Fixed64::Pi;
inline constexpr Fixed64 PiOver2 = Fixed64::PiOver2;
inline constexpr Fixed64 Epsilon = Fixed64::Epsilon;
inline constexpr Fixed64 Deg2Rad = Fixed64::Deg2Rad;
inline constexpr Fixed64 Rad2Deg = Fixed64::Rad2Deg;

constexpr Fixed64 Min(Fixed64 val1, Fixed64 val2) { return val1 < val2 ? val1 : val2; }
constexpr Fixed64 Max(Fixed64 val1, Fixed64 val2) { return val1 > val2 ? val1 : val2; }
constexpr Fixed64 Max(Fixed64 val1, Fixed64 val2, Fixed64 val3) { return Max(Max(val1, val2), val3); }
// The lower bound wins when the bounds cross.
constexpr Fixed64 Clamp(Fixed64 value, Fixed64 min, Fixed64 max) { return Max(Min(value, max), min); }
constexpr Fixed64 Clamp01(Fixed64 value) { return Clamp(value, 0, 1); }

constexpr int32_t Sign(Fixed64 value) { return Fixed64::Sign(value); }
constexpr Fixed64 Abs(Fixed64 value) { return Fixed64::Abs(value); }
constexpr Fixed64 Square(Fixed64 value) { return value * value; }
constexpr Fixed64 Distance(Fixed64 value1, Fixed64 value2) { return Abs(value1 - value2); }

constexpr Fixed64 Floor(Fixed64 value) { return Fixed64::Floor(value); }
constexpr int32_t FloorToInt(Fixed64 value) { return value.AsInt(); }
constexpr Fixed64 Round(Fixed64 value) { return Fixed64::Round(value); }
constexpr int32_t RoundToInt(Fixed64 value) { return Round(value).AsInt(); }
// Neither of these rounds up, and paths in recorded battles depend on it. Fixed64::Ceiling is the true ceiling.
constexpr Fixed64 Ceiling(Fixed64 value) { return value; }
constexpr int32_t CeilToInt(Fixed64 value) { return value.AsInt(); }

inline Fixed64 Sqrt(Fixed64 number) { return Fixed64::Sqrt(number); }
inline Fixed64 Sin(Fixed64 value) { return Fixed64::Sin(value); }
inline Fixed64 Cos(Fixed64 value) { return Fixed64::Cos(value); }
inline Fixed64 Tan(Fixed64 value) { return Fixed64::Tan(value); }
inline Fixed64 Asin(Fixed64 value) { return Fixed64::Asin(value); }
inline Fixed64 Acos(Fixed64 value) { return Fixed64::Acos(value); }
inline Fixed64 Atan(Fixed64 value) { return Fixed64::Atan(value); }
inline Fixed64 Atan2(Fixed64 y, Fixed64 x) { return Fixed64::Atan2(y, x); }

// `amount` is not clamped.
constexpr Fixed64 Lerp(Fixed64 value1, Fixed64 value2, Fixed64 amount) { return value1 + (value2 - value1) * amount; }
constexpr Fixed64 InverseLerp(Fixed64 a, Fixed64 b, Fixed64 value) {
  return a == b ? Fixed64::Zero : Clamp01((value - a) / (b - a));
}
Fixed64 Barycentric(Fixed64 value1, Fixed64 value2, Fixed64 value3, Fixed64 amount1, Fixed64 amount2);
// The spline between value2 and value3.
Fixed64 CatmullRom(Fixed64 value1, Fixed64 value2, Fixed64 value3, Fixed64 value4, Fixed64 amount);
Fixed64 Hermite(Fixed64 value1, Fixed64 tangent1, Fixed64 value2, Fixed64 tangent2, Fixed64 amount);
Fixed64 SmoothStep(Fixed64 value1, Fixed64 value2, Fixed64 amount);

// t wrapped into [0, length].
Fixed64 Repeat(Fixed64 t, Fixed64 length);
// The shortest turn in degrees, in (-180, 180].
Fixed64 DeltaAngle(Fixed64 current, Fixed64 target);

// Positive quotients round up, negative ones toward zero.
int32_t DivideRoundingUp(int32_t numerator, int32_t divisor);
int32_t DivideRoundingUp(int32_t numerator, double divisor);
int32_t DivideRoundingUp(double numerator, double divisor);

}  // namespace Brask::FixedMath
