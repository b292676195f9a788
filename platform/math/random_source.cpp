/*
 * Derives integers, floats and points in a disc or ball from one 64-bit state that each draw
 * advances. Equal seeds and equal calls give equal results.
 */
#include "platform/math/random_source.h"

#include <limits>

#include "platform/scene/runtime.h"

namespace Brask::Engine {
namespace {

template <int N>
glm::vec<N, float> InsideUnitRadius(RandomSource& random) {
  glm::vec<N, float> point;
  // Points outside the radius are drawn again, which keeps the density even; the number of draws
  // therefore varies.
  do {
    for (int axis = 0; axis < N; ++axis) point[axis] = random.Range(-1.0f, 1.0f);
  } while (SqrLength(point) > 1);
  return point;
}

}  // namespace

int32_t RandomSource::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  // The width can exceed 32 signed bits, so it is computed in 64.
  const auto width = static_cast<uint64_t>(int64_t{max} - min);
  // The upper half of the product scales the draw: 0x80000000 with width 10 gives 5.
  return static_cast<int32_t>(min + static_cast<int64_t>(Next() * width >> 32));
}

float RandomSource::Range(float min, float max) {
  // The largest draw gives exactly 1, which makes max reachable.
  const double fraction = static_cast<double>(Next()) / std::numeric_limits<uint32_t>::max();
  return static_cast<float>(min + (static_cast<double>(max) - min) * fraction);
}

Vec2 RandomSource::InsideUnitDisc() { return InsideUnitRadius<2>(*this); }

Vec3 RandomSource::InsideUnitBall() { return InsideUnitRadius<3>(*this); }

// SplitMix64.
uint32_t RandomSource::Next() {
  state_ += 0x9E3779B97F4A7C15;
  uint64_t mixed = (state_ ^ (state_ >> 30)) * 0xBF58476D1CE4E5B9;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EB;
  return static_cast<uint32_t>((mixed ^ (mixed >> 31)) >> 32);
}

RandomSource& Random() { return State<RandomSource>(); }

}  // namespace Brask::Engine
