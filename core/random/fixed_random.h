// A Mersenne Twister (MT19937) with fixed-point draws. The map world's wandering uses it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/math/fixed64.h"

namespace Brask {

class FixedRandom {
 public:
  static constexpr int32_t MAX_RAND_INT = 0x7FFFFFFF;
  static constexpr int32_t MaxRandomInt() { return MAX_RAND_INT; }

  // Seeded from the clock, so not for a battle.
  FixedRandom() { Initialize(); }
  explicit FixedRandom(int32_t seed) { Initialize(seed); }
  explicit FixedRandom(std::span<const int32_t> init) { Initialize(init); }

  void Initialize();
  void Initialize(int32_t seed) { Init_genrand(static_cast<uint32_t>(seed)); }
  void Initialize(std::span<const int32_t> init);
  void Init_genrand(uint32_t s);
  // An empty key seeds as the single word 0 does.
  void Init_by_array(std::span<const uint32_t> init_key);

  uint32_t Genrand_int32();
  int32_t Genrand_int31() { return static_cast<int32_t>(Genrand_int32() >> 1); }
  int32_t Next() { return Genrand_int31(); }
  // From the smaller bound to below the larger. Equal bounds add the whole draw to the bound.
  int32_t Next(int32_t minValue, int32_t maxValue);

  // [0, 1].
  Fixed64 NextFP();
  Fixed64 Genrand_FP();
  // Between the bounds, in steps of 0.001. The largest draw lands one step above the upper bound.
  Fixed64 Next(Fixed64 minValue, Fixed64 maxValue);

  double Genrand_real1();  // [0, 1]
  double Genrand_real2();  // [0, 1)
  double Genrand_real3();  // (0, 1)
  double Genrand_res53();  // [0, 1), from two outputs
  double Next53BitRes() { return Genrand_res53(); }
  double NextDouble(bool includeOne = false) { return includeOne ? Genrand_real1() : Genrand_real2(); }
  double NextDoublePositive() { return Genrand_real3(); }
  // Rounding to single precision can give exactly 1.
  float NextFloat(bool includeOne = false) { return static_cast<float>(NextDouble(includeOne)); }
  float NextFloatPositive() { return static_cast<float>(NextDoublePositive()); }

 private:
  static constexpr size_t N = 624;

  void Regenerate();

  std::array<uint32_t, N> mt{};
  size_t mti = N;  // The next word to temper.
};

}  // namespace Brask
