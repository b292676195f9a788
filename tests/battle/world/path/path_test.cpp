/*
 * Checks the data that a search produces and consumes: how path segments are joined, when a path's
 * length is measured again, how a waypoint list keeps its place, and what each move cost provider
 * returns. Points lie along the x axis where possible, so a path or list can be compared as a
 * short row of numbers.
 */
#include "battle/world/path/path.h"

#include <gmock/gmock.h>

#include "battle/world/path/move_cost.h"
#include "battle/world/path/waypoint_list.h"
#include "tests/support/fixed_values.h"

namespace Brask {
namespace {

using testing::ElementsAre;

Vec3Ref AtX(int32_t x) { return Vec3Ref(x, 0, 0); }

Shared<Path> PathAlongX(std::initializer_list<int32_t> xs) {
  std::vector<Vec3Ref> points;
  for (const int32_t x : xs) points.push_back(AtX(x));
  return MakeShared<Path>(points);
}

// In travel order, with a star on each waypoint.
std::string Text(const Shared<Path>& path) {
  std::string text;
  for (int32_t i = 0; i < path->count(); ++i)
    text += (*path)[i].position->x.ToString() + ((*path)[i].isWaypoint ? "* " : " ");
  return text;
}

std::vector<int32_t> Xs(const std::vector<Vec3Ref>& points) {
  std::vector<int32_t> xs;
  for (const Vec3Ref& point : points) xs.push_back(point->x.AsInt());
  return xs;
}

TEST(PathTest, SegmentsJoinAtOneWaypoint) {
  EXPECT_FALSE(Path::FromSegments({}));
  // The end of each segment becomes a waypoint, and a point shared by two neighbours appears once.
  EXPECT_EQ(Text(Path::FromSegments(std::vector{PathAlongX({1, 2, 3})})), "1 2 3* ");
  EXPECT_EQ(Text(Path::FromSegments(std::vector{PathAlongX({1, 2, 3}), PathAlongX({3, 4, 5, 6}), PathAlongX({6, 7})})),
            "1 2 3* 4 5 6* 7* ");

  EXPECT_EQ(Text(Path::AppendSegment(PathAlongX({1, 2}), PathAlongX({2, 3, 4}))), "1 2 3 4 ");
  // The first point of the appended segment is dropped without a look at the other one, so 2 is
  // lost even when there is nothing before it.
  EXPECT_EQ(Text(Path::AppendSegment(PathAlongX({}), PathAlongX({2, 3, 4}))), "3 4 ");
  EXPECT_EQ(Text(Path::AppendSegment(PathAlongX({1}), PathAlongX({}))), "1 ");
}

TEST(PathTest, TheLengthIsCachedUntilThePointsAreReplaced) {
  const Shared<Path> path = PathAlongX({0, 3, 1});
  // The legs are 3 and 2 long, so the squares add up to 9 + 4.
  EXPECT_EQ(path->CalculateSquaredLength(), 13);
  EXPECT_EQ(path->length(), 5);

  path->Pop();
  // Pop drops the first point but keeps the cached length. The clone measures the remaining points
  // 3 and 1 anew.
  EXPECT_EQ(path->length(), 5);
  EXPECT_EQ(path->Clone()->length(), 2);

  path->Update(std::vector{AtX(0), AtX(7)});
  EXPECT_EQ(path->length(), 7);
}

TEST(WaypointListTest, KeepsItsCurrentEntryWhenItWrapsAndGrows) {
  WaypointList list;
  for (int32_t x = 1; x <= 4; ++x) list.AddWaypoint(AtX(x), x == 4);
  // This gives up 1 and 2 at the front, so 5 and 6 are added behind a start that has moved on, and
  // 7 arrives while 3 to 6 are still held.
  for (int i = 0; i < 2; ++i) list.ConsumeViaPoint();
  for (int32_t x = 5; x <= 6; ++x) list.AddWaypoint(AtX(x), false);
  EXPECT_EQ(list.NextWaypoint()->x, 5);
  EXPECT_EQ(list.viaPointsCount(), 2);

  list.AddWaypoint(AtX(7), false);

  EXPECT_THAT(Xs(list.GetViaPoints()), ElementsAre(3, 4));
  EXPECT_EQ(list.desiredEndOfPath()->x, 5);
  EXPECT_THAT(Xs(list.GetPending()), ElementsAre(6, 7));
  EXPECT_TRUE(list.hasPendingWaypoint());
  list.frozen = true;
  EXPECT_FALSE(list.hasPendingWaypoint());
}

TEST(WaypointListTest, TheCurrentEntryIsNeverConsumed) {
  WaypointList list;
  EXPECT_THROW(list.last(), StateError);
  list.AddWaypoint(AtX(1), true);

  list.ConsumeViaPoint();

  // The single entry is still there, so nothing can follow it and index 1 is out of range.
  EXPECT_THAT(Xs(list.GetPending()), ElementsAre(1));
  EXPECT_THROW(list.NextWaypoint(), StateError);
  EXPECT_THROW(list[1], IndexError);
}

TEST(MoveCostTest, EachProviderMeasuresInItsOwnWay) {
  const auto costs = [](const IMoveCost& provider) {
    const Fixed64Vector3 from(3, 2, 4);
    return std::vector{provider.GetMoveCost(from, {3, 0, 0}), provider.GetMoveCost(from, {0, 0, 0}),
                       provider.GetHeuristic(from, {0, 0, 0})};
  };

  EXPECT_THAT(costs(ManhattanDistance(10)), ElementsAre(60, 90, 90));
  // The longer of the x and z distances plus the height: (4 + 2) * 10, whether x differs or not.
  EXPECT_THAT(costs(DiagonalDistanceUniform(10)), ElementsAre(60, 60, 60));
  // The heuristic is three diagonal steps at 14, one straight step at 10 and the height of 2 at 10
  // each: 42 + 10 + 20.
  EXPECT_THAT(costs(DiagonalDistance(10)), ElementsAre(60, 62, 72));
  // The heuristic is the plain sum 3 + 4, without the factor of 10 and without the height.
  EXPECT_THAT(costs(CardinalDistance(10)), ElementsAre(60, 62, 7));
  // The distances are the roots of 20 and 29, so 44.7 becomes 45 and 53.9 becomes 54.
  EXPECT_THAT(costs(EuclideanDistance(10)), ElementsAre(45, 54, 54));
}

}  // namespace
}  // namespace Brask
