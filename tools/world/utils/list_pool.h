// Reusable lists. Each element type has a pool of its own, which any thread may use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tools/world/utils/array_pool.h"

namespace Brask::World::Utils {

namespace ListExtensions {

template <class T>
typename ArrayPool<T>::Array ToArrayFromPool(const std::vector<T>& list) {
  auto array = ArrayPool<T>::ClaimWithExactLength(Count(list));
  std::copy(list.begin(), list.end(), array->begin());
  return array;
}

// Keeps the capacity.
template <class T>
void ClearFast(std::vector<T>& list) {
  list.clear();
}

}  // namespace ListExtensions

// A claimed list is always empty.
template <class T>
class ListPool {
 public:
  using List = Shared<std::vector<T>>;

  static constexpr size_t MaxCapacitySearchLength = 8;
  static constexpr size_t LargeThreshold = 5000;
  static constexpr size_t MaxLargePoolSize = 8;

  static List Claim() {
    const std::lock_guard lock(state_.mutex);
    return state_.pool.empty() ? MakeShared<std::vector<T>>() : Take(state_.pool, state_.pool.size() - 1);
  }

  // Prefers a list of at least that capacity, but takes a smaller one before making a new one.
  static List Claim(int32_t capacity) {
    if (capacity < 0) throw ArgumentError("Negative list capacity");
    const auto wanted = static_cast<size_t>(capacity);
    const std::lock_guard lock(state_.mutex);
    if (wanted > LargeThreshold) {
      if (const auto index = FindCandidate(state_.largePool, wanted)) return Take(state_.largePool, *index);
    }
    if (const auto index = FindCandidate(state_.pool, wanted)) return Take(state_.pool, *index);
    const auto list = MakeShared<std::vector<T>>();
    list->reserve(wanted);
    return list;
  }

  static void Warmup(int32_t count, int32_t size) {
    const std::lock_guard lock(state_.mutex);
    std::vector<List> lists;
    for (int32_t i = 0; i < count; ++i) lists.push_back(Claim(size));
    for (const List& list : lists) Release(list);
  }

  // The caller's reference becomes none, unless the release is refused.
  static void Release(List& list) {
    Release(std::as_const(list));
    list.reset();
  }

  static void Release(const List& list) {
    ListExtensions::ClearFast(*list);
    const std::lock_guard lock(state_.mutex);
    if (!state_.inPool.insert(list).second) {
      throw StateError("You are trying to pool a list twice. Please make sure that you only pool it once.");
    }
    if (list->capacity() <= LargeThreshold) return state_.pool.push_back(list);
    state_.largePool.push_back(list);
    if (state_.largePool.size() > MaxLargePoolSize) state_.largePool.erase(state_.largePool.begin());
  }

  // These two leave the large lists out.
  static void Clear() {
    const std::lock_guard lock(state_.mutex);
    state_.inPool.clear();
    state_.pool.clear();
  }

  static int32_t GetSize() {
    const std::lock_guard lock(state_.mutex);
    return Count(state_.pool);
  }

 private:
  // A small request must not hold on to a huge list.
  static constexpr size_t kOversizeFactor = 16;

  struct State {
    std::recursive_mutex mutex;
    std::vector<List> pool;  // Both have the newest last.
    std::vector<List> largePool;
    // Also holds the lists that the large pool dropped: if they were freed, a new one could be mistaken for them.
    std::unordered_set<List> inPool;
  };

  static std::optional<size_t> FindCandidate(const std::vector<List>& lists, size_t wanted) {
    std::optional<size_t> best;
    for (size_t age = 0; age < std::min(lists.size(), MaxCapacitySearchLength); ++age) {
      const size_t index = lists.size() - 1 - age;
      const size_t capacity = lists[index]->capacity();
      if (capacity >= wanted * kOversizeFactor || (best && capacity <= lists[*best]->capacity())) continue;
      best = index;
      if (capacity >= wanted) break;
    }
    return best;
  }

  static List Take(std::vector<List>& lists, size_t index) {
    List list = std::exchange(lists[index], lists.back());
    lists.pop_back();
    state_.inPool.erase(list);
    return list;
  }

  static inline State state_;
};

}  // namespace Brask::World::Utils
