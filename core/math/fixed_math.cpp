/*
 * Holds the scalar curves, the angle wrapping and the upward division. SmoothStep is a Hermite
 * curve with flat ends, and DeltaAngle builds on Repeat.
 */
#include "core/math/fixed_math.h"

#include "core/base/arith.h"

namespace Brask::FixedMath {

Fixed64 Barycentric(Fixed64 value1, Fixed64 value2, Fixed64 value3, Fixed64 amount1, Fixed64 amount2) {
  return value1 + (value2 - value1) * amount1 + (value3 - value1) * amount2;
}

// At amount 1 the terms add up to twice value3, and the half brings that back to value3.
Fixed64 CatmullRom(Fixed64 value1, Fixed64 value2, Fixed64 value3, Fixed64 value4, Fixed64 amount) {
  const Fixed64 squared = amount * amount;
  const Fixed64 cubed = squared * amount;
  const Fixed64 linear = (value3 - value1) * amount;
  const Fixed64 quadratic = (2 * value1 - 5 * value2 + 4 * value3 - value4) * squared;
  const Fixed64 cubic = (3 * value2 - value1 - 3 * value3 + value4) * cubed;
  return Fixed64::Half * (2 * value2 + linear + quadratic + cubic);
}

Fixed64 Hermite(Fixed64 value1, Fixed64 tangent1, Fixed64 value2, Fixed64 tangent2, Fixed64 amount) {
  // The ends return early, so they are exact whatever the products below round to.
  if (amount == 0) return value1;
  if (amount == 1) return value2;
  const Fixed64 squared = amount * amount;
  const Fixed64 cubed = squared * amount;
  const Fixed64 cubic = (2 * value1 - 2 * value2 + tangent2 + tangent1) * cubed;
  const Fixed64 quadratic = (3 * value2 - 3 * value1 - 2 * tangent1 - tangent2) * squared;
  return cubic + quadratic + tangent1 * amount + value1;
}

Fixed64 SmoothStep(Fixed64 value1, Fixed64 value2, Fixed64 amount) {
  return Hermite(value1, 0, value2, 0, Clamp01(amount));
}

// The floor also handles negative input: -30 with length 360 gives -30 + 360 = 330. The clamp
// catches a quotient whose rounding leaves the result just outside.
Fixed64 Repeat(Fixed64 t, Fixed64 length) { return Clamp(t - Floor(t / length) * length, 0, length); }

Fixed64 DeltaAngle(Fixed64 current, Fixed64 target) {
  // From 10 to 350 the turn is 340, which becomes -20.
  const Fixed64 turn = Repeat(target - current, 360);
  return turn > 180 ? turn - 360 : turn;
}

// 7 by 2 becomes 8 by 2, which is 4.
int32_t DivideRoundingUp(int32_t numerator, int32_t divisor) { return Div(numerator + divisor - 1, divisor); }

int32_t DivideRoundingUp(int32_t numerator, double divisor) {
  // Without the cast this overload would call itself.
  return DivideRoundingUp(static_cast<double>(numerator), divisor);
}

int32_t DivideRoundingUp(double numerator, double divisor) {
  const double quotient = numerator / divisor;
  const auto whole = SaturateCast<int32_t>(quotient);
  // 3.75 has the whole part 3 and a positive rest, so it gives 4; -3.75 leaves a negative rest and
  // stays at -3.
  return quotient - whole > 0 ? whole + 1 : whole;
}

}  // namespace Brask::FixedMath
