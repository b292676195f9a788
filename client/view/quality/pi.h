// The digits of pi in many-cell fixed point: the work by which a processor is timed.
#pragma once

#include "client/view/quality/pi_series.h"

namespace Brask::Pi {

inline constexpr int32_t DIGITS = 200000;
inline constexpr int32_t LEN = 10;  // Decimal digits a cell.
inline constexpr int64_t BASE = PiSeries::kTenDigits;

using Number = PiSeries::Cells;
using PiSeries::Divide;

// Two cells more than asked for, not yet carried.
inline Number Compute(int32_t cells) { return PiSeries::Sum(cells, BASE); }

// Carries, so that every cell lies in [0, BASE).
inline void Format(Number& number) {
  int64_t carry = 0;
  for (int64_t& cell : number) {
    const int64_t value = carry + cell;
    cell = (value % BASE + BASE) % BASE;
    carry = (value - cell) / BASE;
  }
}

}  // namespace Brask::Pi
