/*
 * Sums four arctangent series in long fixed point. Sum keeps the current power of 1 / x in a
 * dividend, and Divide turns it into the next power or adds its share to the sum.
 */
#include "client/view/quality/pi_series.h"

#include <algorithm>

#include "core/base/arith.h"
#include "core/base/checked.h"

namespace Brask::PiSeries {
namespace {

// factor * atan(1 / x)
struct Term {
  int64_t factor;
  int64_t x;
};

// The factors are four times those of Stormer's formula for pi / 4: 44, 7, -12 and 24.
constexpr Term kTerms[] = {{176, 57}, {28, 239}, {-48, 682}, {96, 12943}};

}  // namespace

int32_t Divide(bool updateSum, bool positive, bool updateDividend, int32_t top, Cells& sum, Cells& dividend,
               int64_t divisor, int64_t base) {
  int64_t remainder = 0;
  for (int32_t i = top; i >= 0; --i) {
    // The remainder stays below the divisor, at most 12943 squared or 167521249, so with ten
    // digits a cell the product stays under 1.7e18 and fits.
    const int64_t part = At(dividend, i) + remainder * base;
    const int64_t quotient = Div(part, divisor);
    remainder = part - quotient * divisor;
    if (updateDividend) dividend[i] = quotient;
    if (updateSum) At(sum, i) += positive ? quotient : -quotient;
  }
  while (updateDividend && top >= 1 && dividend[top] == 0) --top;
  return top;
}

Cells Sum(int32_t cells, int64_t base, const std::function<bool()>& shouldStop) {
  const int32_t integerCell = std::max(cells, 0) + 1;
  const auto stopped = [&shouldStop] { return shouldStop && shouldStop(); };
  Cells sum(integerCell + 1);
  for (const Term& term : kTerms) {
    Cells dividend(sum.size());
    dividend.back() = term.factor;
    int32_t top = Divide(true, true, true, integerCell, sum, dividend, term.x, base);
    if (stopped()) return sum;
    bool positive = false;
    for (int64_t k = 3; top > 0; k += 2, positive = !positive) {
      top = Divide(false, true, true, top, sum, dividend, term.x * term.x, base);
      if (stopped()) return sum;
      // The dividend is kept, because the next power is made from it before the division by k.
      Divide(true, positive, false, top, sum, dividend, k, base);
      if (stopped()) return sum;
    }
  }
  return sum;
}

}  // namespace Brask::PiSeries
