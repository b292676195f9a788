// Pi by Stormer's arctangent formula in long fixed point, as work by which to time a processor.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Brask::PiSeries {

// The digits of a number in some base, least significant first; the last cell is the integer part.
using Cells = std::vector<int64_t>;

inline constexpr int64_t kTenDigits = 10'000'000'000;

// Divides the dividend from cell `top` down. The quotient may be added to the sum or taken from it, and may replace the
// dividend; in that case the result is the dividend's new highest cell that is not 0, and otherwise `top`.
int32_t Divide(bool updateSum, bool positive, bool updateDividend, int32_t top, Cells& sum, Cells& dividend,
               int64_t divisor, int64_t base = kTenDigits);

// Gives cells + 2 cells whose carries have not been made. It stops at once when `shouldStop`, which is asked after
// every division, says so.
Cells Sum(int32_t cells, int64_t base = kTenDigits, const std::function<bool()>& shouldStop = nullptr);

}  // namespace Brask::PiSeries
