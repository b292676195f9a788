// The generator behind every random decision of the battle rules.
#pragma once

#include <cstdint>

#include "core/math/fixed64.h"

namespace Brask {

// Walks a fixed table of 10,000 values, one step a draw. Give each draw a statement of its own: C++ fixes no order
// among operands.
class SRandom {
 public:
  explicit SRandom(int32_t seed) { SetSeed(seed); }

  // The sign of the seed is ignored.
  void SetSeed(int32_t seed);

  // 0 to 29999.
  int32_t Next();
  // 0 to |maxValue| - 1. A bound of 0 gives the draw itself.
  int32_t Next(int32_t maxValue);
  // [minValue, maxValue). Equal bounds draw nothing; reversed bounds give values from minValue upward.
  int32_t Next(int32_t minValue, int32_t maxValue);
  // 0 to 0.9999, in steps of 0.0001.
  Fixed64 NextFloat();

  // Equal generators give the same draws from here on.
  friend bool operator==(SRandom, SRandom) = default;

 private:
  int32_t randSeed = 0;  // The table position of the last draw.
};

}  // namespace Brask
