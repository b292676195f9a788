// Reusable arrays. Each element type has a pool of its own, which any thread may use.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "core/base/checked.h"
#include "core/base/error.h"

namespace Brask::World::Utils {

// An array keeps its length, and comes back from the pool with the elements that it was released with.
template <class T>
class ArrayPool {
 public:
  using Array = Shared<std::vector<T>>;

  static constexpr int32_t MaximumExactArrayLength = 256;

  // Its length is the smallest power of two that is not below the minimum.
  static Array Claim(int32_t minimumLength) {
    if (minimumLength <= 0) return ClaimWithExactLength(0);
    if (minimumLength > kLongestClaim) throw ArgumentError("Too high minimum length");
    return TakeOrMake(std::bit_ceil(static_cast<size_t>(minimumLength)));
  }

  static Array ClaimWithExactLength(int32_t length) {
    if (length < 0) throw ArgumentError("Negative array length");
    return std::has_single_bit(static_cast<size_t>(length)) ? Claim(length) : TakeOrMake(length);
  }

  // The caller's reference becomes none, unless the release is refused.
  static void Release(Array& array, bool allowNonPowerOfTwo = false) {
    if (!array) return;
    if (!allowNonPowerOfTwo && !array->empty() && !std::has_single_bit(array->size())) {
      throw ArgumentError("Length is not a power of 2");
    }
    const std::lock_guard lock(state_.mutex);
    if (!state_.inPool.insert(array).second) {
      throw StateError("You are trying to pool an array twice. Please make sure that you only pool it once.");
    }
    if (const auto stack = StackFor(array->size())) stack->push_back(array);
    array.reset();
  }

 private:
  using Stack = std::vector<Array>;

  static constexpr int32_t kLongestClaim = 1 << 29;

  struct State {
    std::mutex mutex;
    std::array<Stack, 31> pool;  // By the power of two.
    std::array<Stack, MaximumExactArrayLength + 1> exactPool;
    // Also holds the arrays that no stack keeps: if they were freed, a new one could be mistaken for them.
    std::unordered_set<Array> inPool;
  };

  // None for a length that is not kept.
  static Ptr<Stack> StackFor(size_t length) {
    if (std::has_single_bit(length)) return &At(state_.pool, std::countr_zero(length));
    return length <= MaximumExactArrayLength ? &state_.exactPool[length] : nullptr;
  }

  static Array TakeOrMake(size_t length) {
    std::unique_lock lock(state_.mutex);
    const auto stack = StackFor(length);
    if (!stack || stack->empty()) {
      lock.unlock();
      return MakeShared<std::vector<T>>(length);
    }
    Array array = std::move(stack->back());
    stack->pop_back();
    state_.inPool.erase(array);
    return array;
  }

  static inline State state_;
};

}  // namespace Brask::World::Utils
