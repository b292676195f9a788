// A list whose poor pivots drive the list sort deep enough for the depth budget to decide the order of equal keys.
// The expected orders come from an independent model of the sort.
#pragma once

#include <initializer_list>
#include <iterator>
#include <vector>

namespace Brask::DeepSortCase {

// Entry i has key kKeys[i]; the pairs of equal keys tell the two orders apart.
inline constexpr int kKeys[] = {0, 16, 2, 12, 3, 12, 4, 20, 5, 19, 6,  19, 7,  18, 8,  18, 9,  17, 10, 17, 1,
                                1, 2,  3, 4,  5, 6,  7, 8,  9, 10, 11, 16, 15, 15, 14, 14, 13, 13, 11, 0};
inline constexpr int kCount = static_cast<int>(std::size(kKeys));

inline int ByKey(int a, int b) { return (kKeys[a] > kKeys[b]) - (kKeys[a] < kKeys[b]); }

inline std::vector<int> OrderWith(std::initializer_list<int> middle) {
  static constexpr int kPrefix[] = {0,  40, 21, 20, 22, 2,  23, 4,  24, 6,  25, 8, 26, 10,
                                    27, 12, 28, 14, 29, 16, 30, 18, 31, 39, 3,  5, 38, 37};
  static constexpr int kSuffix[] = {32, 1, 19, 17, 15, 13, 11, 9, 7};
  std::vector<int> order(std::begin(kPrefix), std::end(kPrefix));
  order.insert(order.end(), middle);
  order.insert(order.end(), std::begin(kSuffix), std::end(kSuffix));
  return order;
}

// A budget of 12 (storage 32 to 63) hands the last 17 entries to the heap sort.
inline std::vector<int> WithHeapSort() { return OrderWith({35, 36, 33, 34}); }
// A budget of 14 or more partitions all the way down.
inline std::vector<int> WithoutHeapSort() { return OrderWith({36, 35, 34, 33}); }

}  // namespace Brask::DeepSortCase
