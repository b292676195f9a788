// The battle's one sort. It is unstable and its steps are fixed: some comparisons of the rules are not valid
// orderings, so results depend on the exact sequence of comparisons.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>

#include "core/base/checked.h"

namespace Brask {

// -1, 0 or 1: the ascending comparison of two keys.
template <class T>
constexpr int32_t Compare(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

namespace Detail {

template <class T, class Comparison>
class ListSorter {
 public:
  ListSorter(std::span<T> items, Comparison& compare) : items_(items), compare_(compare) {}

  void Sort(int32_t lo, int32_t hi, int32_t depthBudget) {
    while (hi > lo) {
      if (hi - lo < kLongestSmallRange) return SortSmall(lo, hi);
      if (depthBudget == 0) return HeapSort(lo, hi);
      --depthBudget;
      const int32_t pivot = Partition(lo, hi);
      Sort(pivot + 1, hi, depthBudget);
      hi = pivot - 1;
    }
  }

 private:
  static constexpr int32_t kLongestSmallRange = 16;

  void Order(int32_t a, int32_t b) {
    if (compare_(items_[a], items_[b]) > 0) std::swap(items_[a], items_[b]);
  }

  void OrderThree(int32_t first, int32_t middle, int32_t last) {
    Order(first, middle);
    Order(first, last);
    Order(middle, last);
  }

  void SortSmall(int32_t lo, int32_t hi) {
    if (hi - lo == 1) return Order(lo, hi);
    if (hi - lo == 2) return OrderThree(lo, lo + 1, hi);
    for (int32_t next = lo + 1; next <= hi; ++next) {
      for (int32_t i = next; i > lo && compare_(items_[i], items_[i - 1]) < 0; --i) std::swap(items_[i], items_[i - 1]);
    }
  }

  // An invalid ordering can drive the scans off the list, which raises an IndexError.
  int32_t Partition(int32_t lo, int32_t hi) {
    const int32_t middle = lo + (hi - lo) / 2;
    OrderThree(lo, middle, hi);
    const T pivot = items_[middle];
    std::swap(items_[middle], items_[hi - 1]);
    int32_t left = lo;
    int32_t right = hi - 1;
    while (true) {
      ++left;
      while (compare_(At(items_, left), pivot) < 0) ++left;
      --right;
      while (compare_(pivot, At(items_, right)) < 0) --right;
      if (left >= right) break;
      std::swap(items_[left], items_[right]);
    }
    std::swap(items_[left], items_[hi - 1]);
    return left;
  }

  void HeapSort(int32_t lo, int32_t hi) {
    const std::span<T> heap = items_.subspan(lo, hi - lo + 1);
    for (size_t parent = heap.size() / 2; parent-- > 0;) SiftDown(heap, parent);
    for (size_t size = heap.size(); size > 1; --size) {
      std::swap(heap[0], heap[size - 1]);
      SiftDown(heap.first(size - 1), 0);
    }
  }

  void SiftDown(std::span<T> heap, size_t parent) {
    for (size_t child = 2 * parent + 1; child < heap.size(); child = 2 * parent + 1) {
      if (child + 1 < heap.size() && compare_(heap[child], heap[child + 1]) < 0) ++child;
      if (compare_(heap[parent], heap[child]) >= 0) return;
      std::swap(heap[parent], heap[child]);
      parent = child;
    }
  }

  std::span<T> items_;
  Comparison& compare_;
};

}  // namespace Detail

// Sorts a vector, array or span that lies in storage of `storageLength` entries. compare(a, b) is negative when a
// comes first, positive when b does, else 0. The depth budget, twice the bit length of the storage length, decides
// where the heap sort takes over and so the final order of equal entries.
template <class List, class Comparison>
void ListSort(List&& list, int32_t storageLength, Comparison compare) {
  const std::span items(std::data(list), std::size(list));
  using T = typename decltype(items)::element_type;
  static_assert(!std::is_same_v<decltype(compare(items[0], items[0])), bool>, "The comparison must be three-way");

  const auto depthBudget = static_cast<int32_t>(2 * std::bit_width(static_cast<uint32_t>(std::max(storageLength, 0))));
  Detail::ListSorter<T, Comparison>(items, compare).Sort(0, Count(items) - 1, depthBudget);
}

// Sorts a list built by appending, whose storage doubles from 4 entries.
template <class List, class Comparison>
void ListSort(List&& list, Comparison compare) {
  const auto storageLength = static_cast<int32_t>(std::bit_ceil(std::max<size_t>(std::size(list), 4)));
  ListSort(std::forward<List>(list), storageLength, compare);
}

}  // namespace Brask
