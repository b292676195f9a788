/*
 * Changes integer points in place, prints them and measures between them. The arithmetic methods
 * return the point itself, so calls can be chained. Distance feeds DistanceSquared to reckon_sqrt
 * and so takes on both the 32-bit range of the one and the approximation of the other.
 */
#include "core/math/int_position.h"

#include "core/base/arith.h"
#include "core/base/format.h"
#include "core/math/il_math.h"

namespace Brask {

std::string Vector2IntFloat::ToString() const { return Format("{0} {1}", x, y); }

Vector2IntFloat& Vector2IntFloat::Add(Vector2IntFloat other) { return *this = {x + other.x, y + other.y}; }

Vector2IntFloat& Vector2IntFloat::Subtract(Vector2IntFloat other) { return *this = {x - other.x, y - other.y}; }

Vector2IntFloat& Vector2IntFloat::Multiply(int32_t factor) { return *this = {x * factor, y * factor}; }

Vector2IntFloat& Vector2IntFloat::Divide(int32_t divisor) { return *this = {Div(x, divisor), Div(y, divisor)}; }

int64_t Vector2IntFloat::DistanceSquared(Vector2IntFloat value1, Vector2IntFloat value2) {
  const int32_t dx = value1.x - value2.x;
  const int32_t dy = value1.y - value2.y;
  // The sum is widened only on return; computing it in 64 bits would change results for distant
  // points.
  const int32_t wrapped = dx * dx + dy * dy;
  return wrapped;
}

int64_t Vector2IntFloat::Distance(Vector2IntFloat value1, Vector2IntFloat value2) {
  return ILMath::reckon_sqrt(DistanceSquared(value1, value2));
}

std::string Vector3IntFloat::ToString() const { return Format("{0} {1}", x, z); }

}  // namespace Brask
