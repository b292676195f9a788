/*
 * Checks the slot order seen when a SlotSet or SlotMap is walked: removal leaves a free slot, and
 * a later key fills the one freed last.
 */
#include "core/containers/slot_map.h"

#include <gmock/gmock.h>

#include <string>

#include "core/base/error.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::Pair;

TEST(SlotMapTest, ANewKeyTakesTheSlotFreedLast) {
  SlotSet<int> set;
  for (int key : {10, 20, 30, 40}) set.Add(key);
  set.Remove(10);
  set.Remove(30);

  SlotSet<int> copy = set;
  // Key 1 takes the slot of 30, 20 is already present, 2 takes the slot of 10, and 3 gets a new
  // slot at the end.
  for (int key : {1, 20, 2, 3}) copy.Add(key);

  EXPECT_THAT(set, ElementsAre(20, 40));
  EXPECT_THAT(copy, ElementsAre(2, 20, 1, 40, 3));
}

TEST(SlotMapTest, AWalkSurvivesChangesAndEndsWhereTheSlotsEndedAtItsStart) {
  SlotSet<int> set;
  for (int key : {1, 2, 3}) set.Add(key);

  std::vector<int> met;
  for (const int key : set) {
    met.push_back(key);
    // Key 101 lands past the end fixed at the start, and 103 in the slot that 2 left behind the
    // walk, so neither is met.
    set.Add(key + 100);
    set.Remove(2);
  }

  EXPECT_THAT(met, ElementsAre(1, 3));
}

TEST(SlotMapTest, ValuesKeepTheirAddresses) {
  SlotMap<int, std::string> map;
  std::string& first = map[7];
  for (int key = 100; key < 200; ++key) map[key] = "filler";
  for (int key = 100; key < 200; ++key) map.Remove(key);

  first = "seven";

  EXPECT_FALSE(map.Add(7, "again"));
  EXPECT_THAT(map, ElementsAre(Pair(7, "seven")));
  EXPECT_FALSE(map.Find(8));
  EXPECT_THROW(map.At(8), IndexError);
}

}  // namespace
}  // namespace Brask
