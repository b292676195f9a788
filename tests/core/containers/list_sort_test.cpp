/*
 * Pins down the exact order ListSort gives, including for ties, contradictory comparisons and
 * lists that exhaust its depth budget. Except in the storage test, the lists come from SortedBy,
 * which sorts the numbers 0 to count - 1, so a result shows where each original position ended up.
 */
#include "core/containers/list_sort.h"

#include <gmock/gmock.h>

#include <numeric>
#include <vector>

#include "core/base/error.h"
#include "tests/support/deep_sort_case.h"

namespace Brask {
namespace {

using testing::ElementsAre;

std::vector<int> SortedBy(int count, auto compare) {
  std::vector<int> list(count);
  std::iota(list.begin(), list.end(), 0);
  ListSort(list, compare);
  return list;
}

TEST(ListSortTest, EqualKeysEndInTheFixedOrder) {
  EXPECT_THAT(SortedBy(17, [](int, int) { return 0; }),
              ElementsAre(0, 14, 13, 12, 11, 10, 9, 15, 8, 6, 5, 4, 3, 2, 1, 7, 16));

  const int hp[] = {1, 1, 0};
  // Positions 0 and 1 tie, yet 1 comes out first: ties need not keep their input order.
  EXPECT_THAT(SortedBy(3, [&](int a, int b) { return Compare(hp[a], hp[b]); }), ElementsAre(2, 1, 0));
}

TEST(ListSortTest, InvalidOrderingsGiveFixedResultsOrAnError) {
  const auto neverEqual = [](int, int) { return 1; };
  EXPECT_THAT(SortedBy(2, neverEqual), ElementsAre(1, 0));
  EXPECT_THAT(SortedBy(3, neverEqual), ElementsAre(2, 1, 0));
  EXPECT_THAT(SortedBy(4, neverEqual), ElementsAre(0, 1, 2, 3));
  EXPECT_THROW(SortedBy(20, [](int, int) { return -1; }), IndexError);
}

TEST(ListSortTest, TheStorageLengthSetsTheDepthBudget) {
  using namespace DeepSortCase;
  std::vector<int> exact(kCount);
  std::iota(exact.begin(), exact.end(), 0);
  std::vector<int> appended = exact;
  std::vector<int> roomy = exact;

  // Contents and comparison are the same in all three calls, so only the storage length can make
  // the results differ.
  ListSort(exact, kCount, ByKey);
  ListSort(appended, ByKey);  // Storage 64.
  ListSort(roomy, 4096, ByKey);

  EXPECT_EQ(exact, WithHeapSort());
  EXPECT_EQ(appended, WithoutHeapSort());
  EXPECT_EQ(roomy, WithoutHeapSort());
}

// The comparison fixes keys as late as it can, so that every pivot is bad and the depth budget runs out.
TEST(ListSortTest, FallsBackToTheHeapAgainstAnAdversary) {
  constexpr int kCount = 2000;
  std::vector<int> key(kCount, kCount);
  int nextKey = 0;
  int candidate = 0;
  int comparisons = 0;

  const auto sorted = SortedBy(kCount, [&](int a, int b) {
    ++comparisons;
    // A key equal to kCount is still open. When two open keys meet, one is fixed at the next
    // number, which ranks it below all open ones and keeps earlier answers true. If positions 0
    // and 1 meet first, key 0 becomes 0 and position 1 the candidate.
    if (key[a] == kCount && key[b] == kCount) key[a == candidate ? a : b] = nextKey++;
    if (key[a] == kCount || key[b] == kCount) candidate = key[a] == kCount ? a : b;
    return Compare(key[a], key[b]);
  });

  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [&](int a, int b) { return key[a] < key[b]; }));
  // The limit is 120,000; a quadratic sort would need about 2,000,000 comparisons.
  EXPECT_LT(comparisons, kCount * 60);
}

}  // namespace
}  // namespace Brask
