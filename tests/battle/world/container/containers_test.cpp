/*
 * Checks the containers and small geometry types of the battle world, pinning down how ties are
 * broken, how storage grows and which misuse throws. The heap checks share HeapOf and Drain, which
 * fill a heap item by item and then empty it into a list, so that the whole removal order can be
 * compared. The others build a small object of their own, and where one is edited step by step,
 * later expectations depend on the edits above them.
 */
#include <gmock/gmock.h>

#include <numeric>
#include <string>
#include <vector>

#include "battle/world/container/binary_heap.h"
#include "battle/world/container/collection_extensions.h"
#include "battle/world/container/component_base.h"
#include "battle/world/container/indexable_set.h"
#include "battle/world/container/matrix.h"
#include "battle/world/container/plane_geometry.h"
#include "battle/world/container/simple_queue.h"
#include "battle/world/container/stack_with_look_ahead.h"
#include "tests/support/deep_sort_case.h"
#include "tests/support/fixed_values.h"

namespace Brask {
namespace {

using SharedExtensions::ToArray;
using testing::ElementsAre;

// The tens are the rank; the units tell equal items apart.
struct ByTens {
  int32_t operator()(int x, int y) const { return Compare(x / 10, y / 10); }
};
using Heap = BinaryHeap<int, ByTens>;

Heap HeapOf(std::initializer_list<int> items) {
  // Starting at capacity 1 makes the heap grow while it is being filled.
  Heap heap(1);
  for (const int item : items) heap.Add(item);
  return heap;
}

std::vector<int> Drain(Heap& heap) {
  std::vector<int> items;
  while (heap.hasNext()) items.push_back(heap.Remove());
  return items;
}

TEST(BinaryHeapTest, AnEqualItemStaysBelowAndTheRightOfEqualChildrenRises) {
  Heap heap = HeapOf({51, 52, 53, 10, 11});

  EXPECT_EQ(heap.capacity(), 8);
  // Once 51 leaves, 11 moves to the root above the equal children 52 and 53, and the right one,
  // 53, rises. Next 10 moves to the root and 52 rises. At the end 11 stays above the equal 10.
  EXPECT_THAT(Drain(heap), ElementsAre(51, 53, 52, 11, 10));
  EXPECT_THROW(heap.Remove(), StateError);
  EXPECT_THROW(heap.Peek(), StateError);
}

TEST(BinaryHeapTest, RemovingAnInnerItemKeepsTheOrder) {
  // The last item, 70, fills the gap under 30 and must rise.
  Heap heap = HeapOf({90, 30, 80, 10, 20, 60, 70});

  EXPECT_EQ(heap.Remove(10), 10);
  heap.Add(0);
  heap.Add(1);

  // 55 is not in the heap, so the default value 0 comes back and nothing leaves: the drain still
  // yields eight items. 0 and 1 share a rank, so their order is left open.
  EXPECT_EQ(heap.Remove(55), 0);
  EXPECT_THAT(Drain(heap), ElementsAre(90, 80, 70, 60, 30, 20, testing::_, testing::_));
}

TEST(PriorityQueueFifoTest, EqualPrioritiesLeaveInTheOrderTheyCame) {
  for (const auto& [type, expected] : {std::pair(QueueType::Max, "bcad"), std::pair(QueueType::Min, "adbc")}) {
    // Room for two items makes the queue grow on the way to four, and the order of arrival within
    // a priority must survive that.
    PriorityQueueFifo<char> queue(2, type);
    queue.Enqueue('a', 1);
    queue.Enqueue('b', 2);
    queue.Enqueue('c', 2);
    queue.Enqueue('d', 1);

    std::string order;
    while (queue.hasNext()) order += queue.Dequeue();
    EXPECT_EQ(order, expected);
  }
}

TEST(DynamicArrayTest, EditsKeepTheOrderAndLeaveSpareSlotsAlone) {
  DynamicArray<int> array(8);
  array.AddRange(std::vector{4, 3, 2, 1});

  array.Reorder(0, 2);
  EXPECT_THAT(ToArray(array), ElementsAre(3, 2, 4, 1));
  array.Reorder(3, 1);
  EXPECT_THAT(ToArray(array), ElementsAre(3, 1, 2, 4));
  EXPECT_TRUE(array.Remove(1));
  // The length of 100 runs past the three items left and is cut to them; sorting the spare slots
  // as well would bring their zeros to the front.
  array.Sort(0, 100);

  EXPECT_THAT(ToArray(array), ElementsAre(2, 3, 4));
  EXPECT_EQ(array[3], 0);
  EXPECT_THROW(array[8], IndexError);
  EXPECT_THROW(array.RemoveAt(3), IndexError);
}

TEST(DynamicArrayTest, TheWholeStorageSetsTheDepthBudget) {
  using namespace DeepSortCase;
  std::vector<int> indexes(kCount);
  std::iota(indexes.begin(), indexes.end(), 0);
  DynamicArray<int> exact{std::span<const int>(indexes)};
  DynamicArray<int> grown;
  // Single adds end at 64 entries of storage for the same items. The depth budget follows the
  // storage, so this sort finishes without falling back to heap sort.
  for (const int index : indexes) grown.Add(index);
  DynamicArray<int> roomy(kCount + 1);  // A range gets the budget of all 42 entries of storage, 12.
  roomy.AddRange(indexes);
  roomy.Add(kCount);

  exact.Sort(ByKey);
  grown.Sort(ByKey);
  roomy.Sort(0, kCount, ByKey);

  EXPECT_EQ(exact.capacity(), kCount);
  EXPECT_EQ(ToArray(exact), WithHeapSort());
  EXPECT_EQ(grown.capacity(), 64);
  EXPECT_EQ(ToArray(grown), WithoutHeapSort());
  std::vector<int> sortedRange = ToArray(roomy);
  sortedRange.pop_back();
  EXPECT_EQ(sortedRange, WithHeapSort());
}

TEST(IndexableSetTest, KeepsDistinctItemsInTheOrderTheyCame) {
  IndexableSet<int> set;
  set.AddRange(std::vector{7, 5, 7, 9});
  // Taking 7 out by index must also forget it as a member, or the next Add would be refused as a
  // duplicate.
  set.RemoveAt(0);
  set.Add(7);

  EXPECT_TRUE(set.Remove(9));
  EXPECT_FALSE(set.Remove(9));
  EXPECT_THAT(ToArray(set), ElementsAre(5, 7));
}

TEST(SimpleQueueTest, KeepsItsOrderWhenItWrapsGrowsAndLosesAnItem) {
  SimpleQueue<int> queue;
  for (int i = 0; i < 3; ++i) queue.Enqueue(i);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(queue.Dequeue(), i);
  for (int i = 1; i <= 4; ++i) queue.Enqueue(i);

  queue.RemoveAt(2);
  queue.Enqueue(5);
  queue.Enqueue(6);

  EXPECT_THAT(queue.ToArray(), ElementsAre(1, 2, 4, 5, 6));
  EXPECT_EQ(queue.IndexOf(5), 3);
  EXPECT_THROW(queue[5], IndexError);
  queue.Clear();
  EXPECT_THROW(queue.Last(), StateError);
}

TEST(StackWithLookAheadTest, AppendsUnderneathAndTruncatesFromTheTop) {
  StackWithLookAhead<int> stack;
  stack.Push(9);
  // The list goes under the 9 as one block with its last item uppermost, so reading from the top
  // gives 9, 2, 1.
  stack.Append(std::vector{1, 2});
  EXPECT_THAT(ToArray(stack), ElementsAre(9, 2, 1));

  stack.Truncate(1);
  EXPECT_THAT(ToArray(stack), ElementsAre(2, 1));
  EXPECT_THROW(stack.PeekBack(2), IndexError);
  stack.Truncate(10);
  EXPECT_THROW(stack.Pop(), StateError);
}

TEST(MatrixBoundsTest, CombinesAndIndexesColumnByColumn) {
  const MatrixBounds bounds{1, 2, 3, 5};

  EXPECT_EQ(MatrixBounds::Combine(MatrixBounds::nullBounds, bounds), bounds);
  EXPECT_EQ(MatrixBounds::Combine(bounds, {0, 3, 2, 7}), (MatrixBounds{0, 2, 3, 7}));
  // Each column holds rows 2 to 5, four cells, so column 2, row 3 is (2 - 1) * 4 + (3 - 2) = 5.
  EXPECT_EQ(bounds.IndexOf(2, 3), 5);
  EXPECT_EQ(bounds.IndexOf(4, 3), -1);
}

TEST(PlaneGeometryTest, EdgesTolerancesAndConcavePolygons) {
  const RectangleXZ square(0, 0, 1, 1);
  EXPECT_TRUE(square.Contains(Fixed64Vector3(1, 7, 1)));
  EXPECT_FALSE(square.Overlaps(RectangleXZ(1, 0, 1, 1)));
  EXPECT_TRUE(square.Overlaps(Fixed64Bounds({1, 9, 1}, {1, 1, 1})));

  EXPECT_TRUE(PlaneVector(1, 2) == PlaneVector(Fx(1.0003), 2));
  EXPECT_FALSE(PlaneVector(1, 2) == PlaneVector(Fx(1.0004), 2));
  EXPECT_EQ(PlaneVector(0, 4).normalized().z, Fixed64::One);
  EXPECT_EQ(PlaneVector(Raw(100), 0).normalized().x, Fixed64::Zero);

  const PolygonXZ notched({{0, 0, 0}, {8, 0, 0}, {8, 0, 8}, {4, 0, 2}, {0, 0, 8}});
  // The edge from (4, 2) to (0, 8) passes x = 2.67 at z = 4, so x = 1 is inside, while x = 4 falls
  // into the notch.
  EXPECT_TRUE(notched.Contains({1, 0, 4}));
  EXPECT_FALSE(notched.Contains({4, 0, 4}));
  EXPECT_FALSE(PolygonXZ::empty().Contains({0, 0, 0}));
}

TEST(ComponentBaseTest, CanOnlyBeEnabledOnceStarted) {
  struct Counter : ComponentBase {
    void OnStartAndEnable() override { ++calls; }
    int calls = 0;
  } component;

  // Before Start this neither enables the component nor reaches the hook; Start and the second
  // OnEnable make the two calls.
  component.OnEnable();
  EXPECT_FALSE(component.enabled);
  component.Start();
  component.OnEnable();
  EXPECT_EQ(component.calls, 2);
}

TEST(CollectionExtensionsTest, MaxScoredKeepsTheFirstBestAboveZero) {
  const auto tens = [](int item) { return item / 10; };

  EXPECT_EQ(CommonExtensions::MaxScored(std::vector{31, 52, 53}, tens), 52);
  EXPECT_EQ(CommonExtensions::MaxScored(std::vector{1, -20}, tens), std::nullopt);
}

}  // namespace
}  // namespace Brask
