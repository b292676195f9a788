/*
 * Checks where rectangles end up on a page, which free areas remain, and how placed ones are
 * released and found again. Insertion only queues a rectangle; packRectangles places the queue and
 * returns how many rectangles the page holds in total. Positions are compared in exact order, so
 * the tests also fix the order of placement and of the free areas.
 */
#include "client/ui/atlas/rectangle_packer.h"

#include <gmock/gmock.h>

#include "core/base/error.h"

namespace Brask {
namespace {

using testing::ElementsAre;

// A plain copy of a rectangle's four numbers with a defaulted comparison, which lets ElementsAre
// compare whole lists.
struct Placement {
  int32_t x, y, width, height;
  bool operator==(const Placement&) const = default;
};

Placement Of(const IntegerRectangle& rectangle) {
  return {rectangle.x, rectangle.y, rectangle.width, rectangle.height};
}

std::vector<Placement> Placed(const RectanglePacker& packer) {
  std::vector<Placement> placed;
  // One scratch rectangle serves all calls, because Of copies the numbers out before the next call
  // can overwrite them.
  IntegerRectangle scratch(0, 0, 0, 0);
  for (int32_t i = 0; i < packer.rectangleCount(); ++i) placed.push_back(Of(packer.getRectangle(i, scratch)));
  return placed;
}

std::vector<Placement> Free(const RectanglePacker& packer) {
  std::vector<Placement> free;
  for (const IntegerRectangle& area : packer.freeAreas()) free.push_back(Of(area));
  return free;
}

TEST(RectanglePackerTest, PaddingKeepsPlacedRectanglesApart) {
  RectanglePacker packer(64, 64, 1);
  packer.insertRectangle(32, 32, 0, "big", nullptr);
  EXPECT_EQ(packer.packRectangles(true), 1);
  // The 32 square takes 33 pixels with its padding, so 64 - 33 = 31 remain below and to the right.
  // The two free areas overlap in the far corner, and the packed extent leaves the padding out.
  EXPECT_THAT(Free(packer), ElementsAre(Placement{0, 33, 64, 31}, Placement{33, 0, 31, 64}));
  EXPECT_EQ(packer.packedWidth(), 32);
  EXPECT_EQ(packer.packedHeight(), 32);

  packer.insertRectangle(16, 16, 1, "small", nullptr);
  packer.packRectangles(true);
  EXPECT_THAT(Placed(packer), ElementsAre(Placement{0, 0, 32, 32}, Placement{0, 33, 16, 16}));
  EXPECT_EQ(packer.getRectangleId(1), 1);
  EXPECT_EQ(packer.getValidRectangle("small")->y, 33);
}

TEST(RectanglePackerTest, OnlyFreeRectanglesInsideThePackedExtentNeedRoomForThePadding) {
  // A 64 square fills the page although the padding is 1, because no room for padding is asked for
  // here.
  RectanglePacker empty(64, 64, 1);
  empty.insertRectangle(64, 64, 0, "page", nullptr);
  EXPECT_EQ(empty.packRectangles(true), 1) << "the first free rectangle lies outside the empty extent";

  // After a 32 square both free rectangles begin inside the extent, so 31 needs 32 pixels: (33, 0) is 31 wide and
  // (0, 33) 31 high.
  RectanglePacker packer(64, 64, 1);
  packer.insertRectangle(32, 32, 0, "big", nullptr);
  packer.packRectangles(true);
  packer.insertRectangle(31, 31, 1, "tight", nullptr);
  EXPECT_EQ(packer.packRectangles(true), 1);
  // 30 + 1 = 31 fits exactly. Of the two free areas the one at x = 0 is chosen, being further left
  // than x = 33. The rejected 31 square does not appear in the result.
  packer.insertRectangle(30, 30, 2, "fits", nullptr);
  packer.packRectangles(true);
  EXPECT_THAT(Placed(packer), ElementsAre(Placement{0, 0, 32, 32}, Placement{0, 33, 30, 30}));
}

TEST(RectanglePackerTest, WhatFitsNowhereIsDropped) {
  RectanglePacker packer(10, 10, 0);
  packer.insertRectangle(10, 10, 0, "full", nullptr);
  packer.packRectangles(true);
  EXPECT_TRUE(Free(packer).empty());
  // No free area is left, so the total stays 1 and index 1 does not exist. Indexes outside the
  // placed range throw, negative ones included.
  packer.insertRectangle(1, 1, 1, "more", nullptr);
  EXPECT_EQ(packer.packRectangles(true), 1);
  EXPECT_THROW(packer.getRectangleId(1), IndexError);
  EXPECT_THROW(packer.getRectangleId(-1), IndexError);
}

TEST(RectanglePackerTest, WithoutSortingTheLastInsertedIsPlacedFirst) {
  RectanglePacker packer(64, 64, 0);
  packer.insertRectangle(10, 10, 0, "small", nullptr);
  packer.insertRectangle(20, 20, 1, "large", nullptr);
  packer.packRectangles(false);
  // After the large one at the origin, the strip below it is the left-most free rectangle.
  EXPECT_THAT(Placed(packer), ElementsAre(Placement{0, 0, 20, 20}, Placement{0, 20, 10, 10}));
  // An index follows the order of placement, while the id is the number given at insertion, so the
  // large rectangle has index 0 and id 1.
  EXPECT_EQ(packer.getRectangleId(0), 1);
}

TEST(RectanglePackerTest, ReleaseMarksTheFirstOfANameAndReuseIsFirstFit) {
  RectanglePacker packer(64, 64, 1);
  // Packing after each insertion keeps the order of placement equal to the order of insertion. The
  // name "a" is used twice, with widths 10 and 30.
  for (const auto& [width, name] : {std::pair(10, "a"), std::pair(20, "b"), std::pair(30, "a")}) {
    packer.insertRectangle(width, width, 0, name, nullptr);
    packer.packRectangles(true);
  }
  EXPECT_TRUE(packer.setRectangleIsRelease("a"));
  EXPECT_TRUE(packer.setRectangleIsRelease("a")) << "the first one again, although it is flagged already";
  EXPECT_FALSE(packer.setRectangleIsRelease("c"));
  // The lookup skips the released 10 wide "a" and finds the 30 wide one, which leaves two valid
  // rectangles, b and the second a.
  EXPECT_EQ(packer.getValidRectangle("a")->width, 30);
  EXPECT_EQ(packer.getAllValidRectangles().size(), 2u);

  // Looking up a released rectangle does not claim it: the same 10 wide one is found again further
  // down. A request one pixel wider finds nothing, as both sides have to fit.
  EXPECT_EQ(packer.getReleaseRectangle(10, 10)->width, 10);
  EXPECT_EQ(packer.getReleaseRectangle(11, 10), nullptr);
  packer.setRectangleIsRelease("b");
  EXPECT_EQ(packer.getReleaseRectangle(5, 5)->width, 10) << "first placed, not smallest";
  EXPECT_EQ(packer.getReleaseRectangle(15, 15)->width, 20);
}

TEST(RectanglePackerTest, ResetEmptiesThePageButKeepsTheSentinel) {
  // The page is built at 32 and later reset to 128, so that the sentinel from the smaller size
  // shows its effect.
  RectanglePacker packer(32, 32, 0);
  packer.insertRectangle(8, 8, 0, "a", nullptr);
  packer.packRectangles(true);
  packer.reset(128, 128, 0);
  EXPECT_EQ(packer.rectangleCount(), 0);
  EXPECT_EQ(packer.packedWidth(), 0);
  EXPECT_THAT(Free(packer), ElementsAre(Placement{0, 0, 128, 128}));
  // The sentinel still lies at x = 33, so a free rectangle further right never qualifies.
  packer.insertRectangle(100, 128, 0, "left", nullptr);
  packer.insertRectangle(20, 20, 1, "right", nullptr);
  packer.packRectangles(true);
  EXPECT_THAT(Placed(packer), ElementsAre(Placement{0, 0, 100, 128}));
  EXPECT_THAT(Free(packer), ElementsAre(Placement{100, 0, 28, 128}));

  // Built at 128 from the start, the packer places the 20 square at x = 100, in the same 28 pixel
  // wide area that stayed empty above.
  RectanglePacker fresh(128, 128, 0);
  fresh.insertRectangle(100, 128, 0, "left", nullptr);
  fresh.insertRectangle(20, 20, 1, "right", nullptr);
  fresh.packRectangles(true);
  EXPECT_THAT(Placed(fresh), ElementsAre(Placement{0, 0, 100, 128}, Placement{100, 0, 20, 20}));
}

}  // namespace
}  // namespace Brask
