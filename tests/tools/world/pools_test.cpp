// Pools are process-wide, so each test pools a type of its own.
#include <gmock/gmock.h>

#include <thread>

#include "tools/world/utils/list_pool.h"
#include "tools/world/utils/object_pool.h"

namespace Brask::World::Utils {
namespace {

TEST(ArrayPoolTest, KeepsPowersOfTwoAndShortExactLengths) {
  struct Item {};
  using Pool = ArrayPool<Item>;
  // Lengths are rounded up to a power of two: 3 gives 4 and 257 gives 512. Zero and -1 give an
  // empty array.
  for (const auto& [minimum, length] : {std::pair{-1, 0}, {0, 0}, {1, 1}, {3, 4}, {257, 512}}) {
    auto array = Pool::Claim(minimum);
    // Release clears the pointer it is given, so a second one is needed to recognise the array
    // later.
    const auto same = array;
    EXPECT_EQ(Count(*array), length);
    Pool::Release(array);
    EXPECT_FALSE(array);
    EXPECT_EQ(Pool::ClaimWithExactLength(length), same);
  }
  // Rounding this up would give 2^30, which is over the limit.
  EXPECT_THROW(Pool::Claim((1 << 29) + 1), ArgumentError);

  for (const int32_t length : {6, 300}) {
    auto array = ListExtensions::ToArrayFromPool(std::vector<Item>(length));
    auto same = array;
    // The refusal leaves the array with its caller, so the next line can release it with the flag
    // set.
    EXPECT_THROW(Pool::Release(array), ArgumentError);
    Pool::Release(array, /*allowNonPowerOfTwo=*/true);
    EXPECT_THROW(Pool::Release(same, true), StateError);
    // Of the lengths that are no power of two, only the short one is kept: 6 comes back, 300 does
    // not.
    EXPECT_EQ(Pool::ClaimWithExactLength(length) == same, length == 6);
  }
}

template <class Item>
Shared<std::vector<Item>> ReleaseWithCapacity(size_t capacity) {
  const auto list = MakeShared<std::vector<Item>>(capacity);
  ListPool<Item>::Release(list);
  return list;
}

TEST(ListPoolTest, SearchesTheNewestListsForAFittingCapacity) {
  struct Item {};
  using Pool = ListPool<Item>;
  const auto ten = ReleaseWithCapacity<Item>(10);
  const auto hundred = ReleaseWithCapacity<Item>(100);
  const auto forty = ReleaseWithCapacity<Item>(40);
  EXPECT_THROW(Pool::Release(ten), StateError);
  // The search goes from the newest list back: 40 is too small, 100 fits. When nothing fits, as
  // for 2000, a smaller list is handed out and has to grow.
  EXPECT_EQ(Pool::Claim(50), hundred);
  EXPECT_TRUE(hundred->empty());
  EXPECT_EQ(Pool::Claim(2000), forty);

  Pool::Release(hundred);
  EXPECT_EQ(Pool::Claim(6), ten);  // The newer one is over sixteen times too large.
  // Only the eight newest lists are looked at. Eight tiny ones hide the list of 100, so the first
  // claim gets capacity 1. That claim leaves seven, and the list of 100 comes within reach.
  for (int i = 0; i < 8; ++i) ReleaseWithCapacity<Item>(1);
  EXPECT_EQ(Pool::Claim(100)->capacity(), 1);
  EXPECT_EQ(Pool::Claim(100), hundred);
}

TEST(ListPoolTest, KeepsEightLargeListsApart) {
  struct Item {};
  using Pool = ListPool<Item>;
  std::vector<Pool::List> released;
  for (int i = 0; i < 9; ++i) released.push_back(ReleaseWithCapacity<Item>(6000));
  // The oldest of the nine still counts as pooled. After Clear it is the one that does not come
  // back, while the eight newer large lists survive and return newest first.
  EXPECT_THROW(Pool::Release(released.front()), StateError);
  Pool::Warmup(3, 20);
  EXPECT_EQ(Pool::GetSize(), 3);
  Pool::Clear();
  EXPECT_EQ(Pool::GetSize(), 0);
  for (int i = 8; i >= 0; --i) EXPECT_EQ(Pool::Claim(5001) == released[i], i > 0);
}

TEST(ListPoolTest, NeverGivesOneListToTwoThreads) {
  struct Item {};
  const auto work = [] {
    for (int i = 0; i < 5000; ++i) {
      auto list = ListPool<Item>::Claim();
      list->emplace_back();
      // A size of 1 means the list came empty and nobody else was adding to it.
      ASSERT_EQ(list->size(), 1);
      ListPool<Item>::Release(list);
    }
  };
  // A jthread joins when it is destroyed, so the test does not end before both loops have.
  const std::jthread first(work);
  const std::jthread second(work);
}

TEST(ObjectPoolTest, TellsAnObjectOnceAndRefusesEqualOnes) {
  struct Counter : IPooledObject {
    void OnEnterPool() override { ++entered; }
    int entered = 0;
  };
  auto counter = ObjectPool<Counter>::Claim();
  auto same = counter;
  ObjectPool<Counter>::Release(counter);
  EXPECT_FALSE(counter);
  EXPECT_THROW(ObjectPool<Counter>::Release(same), StateError);
  // The two pool names share their objects: this claim gets the counter released above. A count of
  // 1 also shows that the refused release did not call OnEnterPool.
  EXPECT_EQ(ObjectPoolSimple<Counter>::Claim()->entered, 1);

  struct Value {
    bool operator==(const Value&) const = default;
  };
  auto first = ObjectPoolSimple<Value>::Claim();
  auto equal = ObjectPoolSimple<Value>::Claim();
  ObjectPoolSimple<Value>::Release(first);
  // These are two objects, but Value has no fields and so all of them compare equal. A type with
  // its own operator== can thus be refused without having been released twice.
  EXPECT_THROW(ObjectPoolSimple<Value>::Release(equal), StateError);
  ObjectPoolSimple<Value>::Clear();
  EXPECT_EQ(ObjectPoolSimple<Value>::GetSize(), 0);
}

}  // namespace
}  // namespace Brask::World::Utils
