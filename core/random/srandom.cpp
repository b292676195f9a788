/*
 * Draws numbers by stepping through a table built at compile time. The position is the whole
 * state, so seeds with equal remainders by 10,000 draw alike and the sequence repeats after 10,000
 * draws.
 */
#include "core/random/srandom.h"

#include <array>
#include <cstddef>
#include <cstdlib>

#include "core/base/arith.h"

namespace Brask {
namespace {

constexpr int32_t kTableSize = 10'000;

constexpr auto s_randTable = [] {
  std::array<int16_t, kTableSize> table{};
  uint32_t state = 1;
  for (int16_t& entry : table) {
    state = state * 214013 + 2531011;
    entry = static_cast<int16_t>(((state >> 16) & 0x7FFF) % 30'000);
  }
  return table;
}();

}  // namespace

// Widening first gives the smallest int32_t a magnitude: -2147483648 starts at 3648.
void SRandom::SetSeed(int32_t seed) { randSeed = static_cast<int32_t>(std::abs(int64_t{seed}) % kTableSize); }

int32_t SRandom::Next() {
  // The position moves before the read, so seed 5 first draws entry 6.
  randSeed = (randSeed + 1) % kTableSize;
  return s_randTable[static_cast<size_t>(randSeed)];
}

int32_t SRandom::Next(int32_t maxValue) { return Rem(Next(), maxValue); }

int32_t SRandom::Next(int32_t minValue, int32_t maxValue) {
  if (minValue == maxValue) return minValue;
  // Next(10, 4) adds 0 to 5 to 10.
  return minValue + Next(maxValue > minValue ? maxValue - minValue : minValue - maxValue);
}

Fixed64 SRandom::NextFloat() {
  constexpr int32_t kSteps = 10'000;
  return Fixed64(Next(kSteps)) / kSteps;
}

}  // namespace Brask
