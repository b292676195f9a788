/*
 * Produces Mersenne Twister words and shapes them into integers, fixed-point numbers and doubles.
 * Seeding fills the state and marks it as used up, so the first draw runs Regenerate;
 * Genrand_int32 then tempers one word per call until all are spent. The other draws build on it,
 * so each one advances the shared state.
 */
#include "core/random/fixed_random.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/base/arith.h"

namespace Brask {
namespace {

constexpr size_t M = 397;
constexpr uint32_t MATRIX_A = 0x9908B0DF;
constexpr uint32_t UPPER_MASK = 0x80000000;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFF;

uint32_t Spread(uint32_t word, uint32_t multiplier) { return (word ^ (word >> 30)) * multiplier; }

}  // namespace

void FixedRandom::Initialize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  Init_genrand(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));
}

void FixedRandom::Initialize(std::span<const int32_t> init) {
  Init_by_array(std::vector<uint32_t>(init.begin(), init.end()));
}

void FixedRandom::Init_genrand(uint32_t s) {
  mt[0] = s;
  for (uint32_t i = 1; i < N; ++i) mt[i] = Spread(mt[i - 1], 1812433253) + i;
  mti = N;
}

void FixedRandom::Init_by_array(std::span<const uint32_t> init_key) {
  static constexpr std::array<uint32_t, 1> kZeroKey = {0};
  // An empty key would make the remainder below divide by zero.
  if (init_key.empty()) init_key = kZeroKey;

  Init_genrand(19650218);
  uint32_t i = 1;
  const auto mix = [&](uint32_t multiplier, uint32_t addend) {
    mt[i] = (mt[i] ^ Spread(mt[i - 1], multiplier)) + addend;
    if (++i < N) return;
    // Word 0 takes a copy of the last word before the index restarts at 1, so mt[i - 1] is still
    // the word mixed just before.
    mt[0] = mt[N - 1];
    i = 1;
  };
  for (size_t step = 0; step < std::max(N, init_key.size()); ++step) {
    const auto j = static_cast<uint32_t>(step % init_key.size());
    mix(1664525, init_key[j] + j);
  }
  for (size_t step = 1; step < N; ++step) mix(1566083941, 0 - i);
  // The set top bit guarantees a state that is not all zero, from which the generator could never
  // leave zero.
  mt[0] = UPPER_MASK;
}

void FixedRandom::Regenerate() {
  for (size_t k = 0; k < N; ++k) {
    const uint32_t y = (mt[k] & UPPER_MASK) | (mt[(k + 1) % N] & LOWER_MASK);
    // The update runs in place and in order: from k = 227 on, (k + M) % N reads words already
    // renewed in this pass.
    mt[k] = mt[(k + M) % N] ^ (y >> 1) ^ ((y & 1) != 0 ? MATRIX_A : 0);
  }
  mti = 0;
}

uint32_t FixedRandom::Genrand_int32() {
  if (mti == N) Regenerate();
  uint32_t y = mt[mti++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680;
  y ^= (y << 15) & 0xEFC60000;
  return y ^ (y >> 18);
}

int32_t FixedRandom::Next(int32_t minValue, int32_t maxValue) {
  const auto [low, high] = std::minmax(minValue, maxValue);
  return low + Rem(Next(), high - low);
}

Fixed64 FixedRandom::NextFP() { return Fixed64(Next()) / MAX_RAND_INT; }

Fixed64 FixedRandom::Genrand_FP() { return Fixed64::FromRaw(Genrand_int32()) / Fixed64::FromRaw(UINT32_MAX); }

Fixed64 FixedRandom::Next(Fixed64 minValue, Fixed64 maxValue) {
  const int32_t low = std::min(minValue.AsThousandths(), maxValue.AsThousandths());
  const int32_t high = std::max(minValue.AsThousandths(), maxValue.AsThousandths());
  // The 1 added to the width makes the upper bound reachable. From 1 to 2 the width is 1001, so a
  // draw of 0.5 gives 500.5 + 1000, cut to 1500, which is 1.5.
  const Fixed64 offset = (high - low + 1) * NextFP();
  return Fixed64::FromThousandths((offset + low).AsInt());
}

double FixedRandom::Genrand_real1() { return Genrand_int32() * (1.0 / UINT32_MAX); }

double FixedRandom::Genrand_real2() { return Genrand_int32() * 0x1p-32; }

double FixedRandom::Genrand_real3() { return (Genrand_int32() + 0.5) * 0x1p-32; }

double FixedRandom::Genrand_res53() {
  // The first output supplies the upper 27 bits and the second the lower 26, in separate
  // statements to fix their order.
  const uint32_t high = Genrand_int32() >> 5;
  const uint32_t low = Genrand_int32() >> 6;
  return (high * 0x1p26 + low) * 0x1p-53;
}

}  // namespace Brask
