/*
 * Pins down edge rules and rounding of the fixed-point rectangle, axis-aligned box and oriented
 * box. The rectangle and oriented box tests share one 10 by 10 square. A raw unit is the smallest
 * step a value can take, so adding or subtracting one probes the point right next to an edge.
 */
#include <gtest/gtest.h>

#include "core/math/fixed64_bounds.h"
#include "core/math/fixed64_rect.h"
#include "core/math/oriented_box.h"
#include "tests/support/fixed_values.h"

namespace Brask {
namespace {

using V2 = Fixed64Vector2;
using V3 = Fixed64Vector3;

constexpr Fixed64Rect kSquare(0, 0, 10, 10);

TEST(RectTest, HoldsOnlyItsMinimumEdges) {
  EXPECT_TRUE(kSquare.Contains(V2(0, 0)));
  EXPECT_TRUE(kSquare.Contains(V3(10 - Raw(1), 5, 99)));
  EXPECT_FALSE(kSquare.Contains(V2(10, 5)));
  EXPECT_FALSE(kSquare.Contains(V2(5, 10)));
  EXPECT_FALSE(kSquare.Overlaps({10, 0, 5, 5}));
  EXPECT_TRUE(kSquare.Overlaps({9, 0, 5, 5}));
}

TEST(RectTest, InvertedOnesCountOnlyWhenAllowed) {
  // The negative width puts the minimum at x 10 and the maximum at 0, so the edge that counts as
  // inside is again the minimum one.
  const Fixed64Rect inverted(10, 0, -10, 10);
  EXPECT_TRUE(inverted.Contains(V3(10, 5, 0), true));
  EXPECT_FALSE(inverted.Contains(V3(0, 5, 0), true));
  EXPECT_FALSE(inverted.Contains(V3(5, 5, 0), false));
  EXPECT_TRUE(inverted.Overlaps({9, 0, 5, 5}, true));
  EXPECT_FALSE(inverted.Overlaps({9, 0, 5, 5}));
  EXPECT_EQ(Fixed64Rect::OrderMinMax(inverted), kSquare);
}

TEST(RectTest, EdgesResizeAndPositionsMove) {
  Fixed64Rect rect = kSquare;
  rect.SetXMin(2);
  rect.SetYMax(4);
  EXPECT_EQ(rect.ToString(), "(x:2, y:0, width:8, height:4)");
  rect.SetCenter({0, 0});
  EXPECT_EQ(rect, Fixed64Rect::MinMaxRect(-4, -2, 4, 2));
  // Only the way back clamps: -4 + 2 * 8 gives 12, but (12 + 4) / 8 = 2 is returned as 1.
  EXPECT_EQ(Fixed64Rect::NormalizedToPoint(rect, {2, Fx(0.5)}), V2(12, 0));
  EXPECT_EQ(Fixed64Rect::PointToNormalized(rect, {12, 0}), V2(1, Fx(0.5)));
}

TEST(BoundsTest, HoldsItsFacesAndGrows) {
  Fixed64Bounds box(V3::zero, {2, 4, 6});
  EXPECT_TRUE(box.Contains({1, 2, 3}));
  EXPECT_TRUE(box.Contains({-1, -2, -3}));
  EXPECT_FALSE(box.Contains({0, 2 + Raw(1), 0}));

  box.Encapsulate(Fixed64Bounds({4, 0, 0}, {2, 2, 2}));
  EXPECT_EQ(box.ToString(), "Center: (2, 0, 0), Extents: (3, 2, 3)");
  // The amount is added to the size, so an extent grows by half of it: 0.3F is raw 0x4CCCCD00, and
  // half of that is 0x26666680.
  box.Expand(0.3F);
  EXPECT_EQ(box.extents().y, 2 + Raw(0x26666680));
}

TEST(ShapeTest, RectanglesRoundAHalfWhereBoxesTruncateIt) {
  EXPECT_EQ(Fixed64Rect(0, 0, Raw(3), 0).center().x, Raw(2));
  EXPECT_EQ(Fixed64Bounds(V3::zero, V3(Raw(3))).extents().x, Raw(1));
}

TEST(OrientedBoxTest, IntersectsUnlessAnAxisSeparates) {
  const auto square = [](V2 corner) { return Oriented2DBBox{corner, {5, 0}, {0, 5}}.Intersects(kSquare); };
  const auto diamond = [](V2 bottom) { return Oriented2DBBox{bottom, {2, 2}, {-2, 2}}.Intersects(kSquare); };
  EXPECT_TRUE(square({10, 0}));
  EXPECT_FALSE(square({11, 0}));
  EXPECT_TRUE(diamond({11, 9}));
  // The first four diamonds meet the square's range in both x and y and are separated only along
  // their own diagonals: from (12, 9) the smallest x + y is 21, while the square reaches 20. The
  // last three lie apart in x or y.
  for (const V2 bottom : {V2(12, 9), V2(-2, 9), V2(12, -3), V2(-2, -3), V2(5, 11), V2(5, -5), V2(-3, 3)}) {
    EXPECT_FALSE(diamond(bottom)) << bottom.ToString();
  }
}

}  // namespace
}  // namespace Brask
