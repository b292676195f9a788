// Bit tests on flag words. Bits count from 1, and a number outside the word wraps round it.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

namespace Brask::BitUtils {

template <std::unsigned_integral Word>
constexpr Word Mask(int32_t bit) {
  return Word{1} << ((static_cast<uint32_t>(bit) - 1) % std::numeric_limits<Word>::digits);
}

template <std::unsigned_integral Word>
constexpr bool IsBitSet(Word value, int32_t bit) {
  return (value & Mask<Word>(bit)) != 0;
}

template <std::unsigned_integral Word>
[[nodiscard]] constexpr Word BitSet(Word value, int32_t bit) {
  return value | Mask<Word>(bit);
}

template <std::unsigned_integral Word>
[[nodiscard]] constexpr Word BitClear(Word value, int32_t bit) {
  return value & ~Mask<Word>(bit);
}

}  // namespace Brask::BitUtils
