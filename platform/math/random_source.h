// Random numbers for presentation. The battle never draws from here.
#pragma once

#include <cstdint>

#include "platform/math/vector.h"

namespace Brask::Engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0) : state_(seed) {}

  // In [min, max); min when the range is empty.
  int32_t Range(int32_t min, int32_t max);
  // In [min, max].
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }
  Vec2 InsideUnitDisc();
  Vec3 InsideUnitBall();

 private:
  uint32_t Next();

  uint64_t state_;
};

// The running engine's shared generator. Assign to it to seed it.
RandomSource& Random();

}  // namespace Brask::Engine
