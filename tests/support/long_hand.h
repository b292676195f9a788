// The definitions of the Fixed64 product, quotient and root, step by step in 64-bit integers on raw values. The fast
// forms are tested and timed against these.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/math/fixed64.h"

namespace Brask::LongHand {

// Adds the four partial products of the 32-bit halves, in unsigned arithmetic so that overflow
// wraps. Only the lowest product loses bits, so the result is rounded down. For 1.5 times 1.5 the
// parts are 0.25, 0.75 twice less 0.25 each, and 1, which makes 2.25.
inline int64_t Multiply(int64_t x, int64_t y) {
  const uint64_t xLow = static_cast<uint32_t>(x);
  const uint64_t yLow = static_cast<uint32_t>(y);
  const auto xHigh = static_cast<uint64_t>(x >> 32);
  const auto yHigh = static_cast<uint64_t>(y >> 32);
  return static_cast<int64_t>(((xLow * yLow) >> 32) + xLow * yHigh + xHigh * yLow + ((xHigh * yHigh) << 32));
}

inline int64_t Divide(int64_t x, int64_t y) {
  if (y == 0) return -Fixed64::ONE;
  const bool negative = (x ^ y) < 0;
  auto remainder = static_cast<uint64_t>(x < 0 ? -x : x);
  auto divisor = static_cast<uint64_t>(y < 0 ? -y : y);
  uint64_t quotient = 0;
  // One fraction bit more than the result keeps, for the rounding at the end.
  int bit = 33;
  // Four zero bits dropped from the divisor save four shifts of the remainder.
  for (; (divisor & 0xF) == 0 && bit >= 4; bit -= 4) divisor >>= 4;
  for (; remainder != 0 && bit >= 0; --bit) {
    const int shift = std::min(std::countl_zero(remainder), bit);
    remainder <<= shift;
    bit -= shift;
    const uint64_t digits = remainder / divisor;
    // These digits would not fit once shifted into place, so the result saturates by sign.
    if (digits > (UINT64_MAX >> bit)) return (negative ? Fixed64::MinValue : Fixed64::MaxValue).RawValue();
    quotient += digits << bit;
    remainder = (remainder % divisor) << 1;
  }
  // Halves go away from zero, because the sign is put back afterwards.
  const auto rounded = static_cast<int64_t>((quotient + 1) >> 1);
  return negative ? -rounded : rounded;
}

inline int64_t Sqrt(int64_t x) {
  auto remainder = static_cast<uint64_t>(x);
  uint64_t root = 0;
  const auto pass = [&](uint64_t bit) {
    for (; bit != 0; bit >>= 2) {
      if (remainder >= root + bit) {
        remainder -= root + bit;
        root = (root >> 1) + bit;
      } else {
        root >>= 1;
      }
    }
  };

  uint64_t firstBit = uint64_t{1} << 62;
  while (firstBit > remainder) firstBit >>= 2;
  pass(firstBit);
  // A larger remainder would lose its top bits in the shift by 32, so the root is taken off first.
  if (remainder > UINT32_MAX) {
    remainder = ((remainder - root) << 32) - 0x80000000;
    root = (root << 32) + 0x80000000;
  } else {
    remainder <<= 32;
    root <<= 32;
  }
  pass(uint64_t{1} << 30);
  // A remainder above the root means that the fraction left is more than a half.
  return static_cast<int64_t>(remainder > root ? root + 1 : root);
}

}  // namespace Brask::LongHand
