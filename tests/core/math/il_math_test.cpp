/*
 * Checks whole-number geometry, with angles in degrees and sines and cosines in thousandths. Many
 * cases sit exactly on a limit or one unit beside it, since the functions differ in whether mere
 * touching counts. Integer roots, a stable sort and a 32-bit position type follow.
 */
#include "core/math/il_math.h"

#include <gmock/gmock.h>

#include <string>

#include "tests/support/fixed_values.h"

namespace Brask::ILMath {
namespace {

TEST(ILMathTest, AnglesComeFromTruncatedTables) {
  EXPECT_EQ(Sin(30), 499);
  EXPECT_EQ(Sin(-90), -1000);
  EXPECT_EQ(Cos(420), 500);
  EXPECT_EQ(GetAngleACos(5000), 0);
  EXPECT_EQ(GetAngleACos(-500), 120);
  EXPECT_EQ(GetAngleACos(INT32_MIN), 180);

  // The last four cases lie beside table steps: a ratio of 11.42 gives 84 and 11.43 gives 85.
  const int32_t cases[][3] = {{1000, 1000, 45},   {-1000, 1000, 135}, {-1000, 0, 180}, {-1000, -1000, 225},
                              {1000, -1000, 315}, {0, -5, 270},       {0, 0, 90},      {1000, 10, 1},
                              {100, 1142, 84},    {100, 1143, 85},    {100, 5727, 88}, {100, 5728, 89}};
  for (const auto& [x, y, angle] : cases) EXPECT_EQ(GetAngle(7, 7, 7 + x, 7 + y), angle) << x << ", " << y;
}

TEST(ILMathTest, CirclesThatOnlyTouchDoNotCollide) {
  // The centres are 50,000 apart, exactly the sum of the radii. The squared distance,
  // 2,500,000,000, does not fit int32_t.
  EXPECT_FALSE(IsCollisionCircleCircle(0, 0, 20'000, 30'000, 40'000, 30'000));
  EXPECT_TRUE(IsCollisionCircleCircle(0, 0, 20'001, 30'000, 40'000, 30'000));

  // Turned upright about (100, 100), the rectangle reaches 1000 along x and 2000 along y.
  const auto hits = [](int32_t x, int32_t y, int32_t radius) {
    return IsCollisionCircleRect(100 + x, 100 + y, radius, 100, 100, 4000, 2000, 90);
  };
  for (const auto& [sx, sy] : {std::pair{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
    // The nearest corner is 300 away along x and 400 along y, so the distance is 500.
    EXPECT_FALSE(hits(sx * 1300, sy * 2400, 500));
    EXPECT_TRUE(hits(sx * 1300, sy * 2400, 501));
    EXPECT_FALSE(hits(sx * 1500, 0, 500));
    EXPECT_TRUE(hits(0, sy * 2499, 500));
  }
}

TEST(ILMathTest, SectorTestsTheWindowAndThenTheEdges) {
  const auto hits = [](int32_t x, int32_t y, int32_t radius, int32_t facing) {
    return IsCollisionCircleSector(x, y, radius, 0, 0, 5000, facing, 90);
  };
  EXPECT_TRUE(hits(3000, -500, 0, 0));
  EXPECT_TRUE(hits(3000, 500, 0, 350));
  EXPECT_FALSE(hits(3000, 0, 0, 350));
  EXPECT_FALSE(hits(5600, 0, 500, 0));
  EXPECT_FALSE(hits(2000, 2000, 0, 0));
  // The sector's edge runs at 45 degrees, and the centre lies 500 / sqrt(2), about 354, from it,
  // so a radius of 400 reaches the sector and 300 does not.
  EXPECT_TRUE(hits(2000, 2500, 400, 0));
  EXPECT_TRUE(hits(2000, -2500, 400, 0));
  EXPECT_FALSE(hits(2000, 2500, 300, 0));
}

TEST(ILMathTest, SegmentTestsAgreeExceptOnTouching) {
  // Points and their distances from the segment (1, 1) to (9, 7).
  const int32_t cases[][3] = {{2, 8, 5}, {8, 0, 5}, {-2, -3, 5}, {21, 12, 13}};
  for (const auto& [x, y, distance] : cases) {
    for (const int32_t margin : {-1, 1}) {
      const int32_t radius = distance + margin;
      EXPECT_EQ(IsCircleIntersectLine({1, 1}, {9, 7}, {x, y}, radius), margin > 0);
      EXPECT_EQ(IsCircleIntersectLine(x, y, radius, {1, 1}, {9, 7}), margin > 0);
      EXPECT_EQ(IsCircleIntersectLineSegement(x, y, radius, 1, 1, 9, 7), margin > 0);
    }
    EXPECT_FALSE(IsCircleIntersectLine({1, 1}, {9, 7}, {x, y}, distance));
    EXPECT_TRUE(IsCircleIntersectLineSegement(x, y, distance, 1, 1, 9, 7));
  }
  // The two ends coincide, so there is no direction to project onto and the shared point is the
  // answer.
  EXPECT_EQ(ClosestPoint({1, 1}, {1, 1}, {5, 5}), Fixed64Vector2(1, 1));

  // The line's offset from the origin is the negation of the raw minimum, which is MaxValue, so the circle at the
  // origin lies beyond its reach.
  EXPECT_FALSE(IsCircleIntersectLine(0, 0, 1, {0, Fixed64::NaN}, {1, Fixed64::NaN}));
}

TEST(ILMathTest, IntegerRoots) {
  // The estimate can exceed the true root and drifts for large numbers: 2^48 gives 16,838,473,
  // where shift_sqrt finds 2^24 = 16,777,216.
  const int64_t estimates[][2] = {
      {0, 0}, {1, 1}, {15, 4}, {24, 5}, {1'000'000, 1000}, {int64_t{1} << 44, 4194305}, {int64_t{1} << 48, 16838473}};
  for (const auto& [x, root] : estimates) EXPECT_EQ(reckon_sqrt(x), root) << x;
  EXPECT_EQ(shift_sqrt(99), 9);
  EXPECT_EQ(shift_sqrt(int64_t{1} << 48), 1 << 24);

  // The largest int64_t is one short of 2,097,152 cubed, which is 2^63.
  const int64_t cubes[][2] = {{-8, 0}, {26, 2}, {27, 3}, {1'000'000'001, 1000}, {INT64_MAX, 2097151}};
  for (const auto& [x, root] : cubes) EXPECT_EQ(CalCubeRoot(x), root) << x;
}

TEST(ILMathTest, PolygonAndViewIncludeTheirEdges) {
  const Quadrilateral diamond = {{{0, 10}, {10, 0}, {0, -10}, {-10, 0}}};
  // The edge is |x| + |y| = 10, so (5, 5) lies on it and (-5, 6) outside. The corners may be
  // listed in either direction.
  EXPECT_TRUE(IsInPolygon(diamond, 5, 5));
  EXPECT_TRUE(IsInPolygon({diamond[3], diamond[2], diamond[1], diamond[0]}, 0, 10));
  EXPECT_FALSE(IsInPolygon(diamond, -5, 6));

  const ViewMatrix view = {{{1000, 0, 0, 0}, {}, {0, 0, 500, 1000}, {0, 0, 0, 2000}}};
  EXPECT_TRUE(IsInCameraView(view, -2000, 2000));
  EXPECT_FALSE(IsInCameraView(view, -2002, 0));
  EXPECT_FALSE(IsInCameraView(view, 0, 2004));
  EXPECT_TRUE(IsInCameraView({}, 99'000, 0));
}

TEST(ILMathTest, BubbleSortIsStable) {
  std::vector<std::string> items = {"c1", "b1", "c2", "b2", "a1"};
  // Only the letters are compared; the digits show that equal items keep their order.
  BubbleSortList(items, [](const std::string& a, const std::string& b) { return a[0] - b[0]; });
  EXPECT_THAT(items, testing::ElementsAre("a1", "b1", "b2", "c1", "c2"));
}

TEST(IntPositionTest, ComputesInPlaceAndIn32Bits) {
  Vector2IntFloat point(1, 2);
  // The point goes through (4, 6), (12, 18) and (12, -7) to (6, -3), as -3.5 is cut toward zero.
  point.Add({3, 4}).Multiply(3).Subtract({0, 25}).Divide(2);
  EXPECT_EQ(point.ToString(), "6 -3");
  EXPECT_TRUE(point.Divide(0).IsZero());
  EXPECT_EQ(Vector2IntFloat::Distance({}, {3000, 4000}), 5000);
  EXPECT_EQ(Vector2IntFloat::DistanceSquared({}, {50'000, 0}), -1794967296);
}

}  // namespace
}  // namespace Brask::ILMath
