/*
 * Sends a walking unit along paths and checks where it goes and which navigation events it
 * announces. An order goes in through the unit or its path steering, scene.Run carries out the
 * search and the walk frame by frame, and the events collected by the scene are compared at the
 * end. A counter registered as a result processor shows how many searches were answered, which
 * tells replans and legs apart. Some tests go round the search by handing in a finished path or a
 * made-up result.
 */
#include "battle/world/grid/grid_map.h"
#include "battle/world/steering/path_result_processor.h"
#include "battle/world/steering/steer_for_path.h"
#include "core/base/error.h"
#include "tests/support/fixed_values.h"
#include "tests/support/log_capture.h"
#include "tests/support/world/unit_scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using Event = UnitScene::Event;
using V = Fixed64Vector3;

Shared<Path> PathThrough(const std::vector<Vec3Ref>& points) { return MakeShared<Path>(points); }

struct ResultCounter : IProcessPathResults {
  // Returning false leaves the result to the next processor and to the usual handling, so counting
  // does not change the outcome.
  bool HandleResult(const PathResult&, SteerForPathComponent&) override {
    ++results;
    return false;
  }
  int32_t results = 0;
};

// A wall to walk round at x 10, and a sealed room around (32.5, 32.5).
class PathFollowingTest : public testing::Test {
 protected:
  PathFollowingTest() { steering.RegisterPathResultsProcessor(counter); }

  V DestinationOf(int32_t message) const { return *scene.messages.at(message).destination; }

  // The four strips of the room enclose free cells from 31 to 34, so its middle can be stood on
  // but not reached.
  UnitScene scene{{RectangleXZ(10, 0, 1, 12), RectangleXZ(30, 30, 5, 1), RectangleXZ(30, 34, 5, 1),
                   RectangleXZ(30, 30, 1, 5), RectangleXZ(34, 30, 1, 5)}};
  SteerableUnit& body = scene.Walker(Point(5.5, 5.5));
  UnitFacade& unit = body.UnitData();
  SteerForPathComponent& steering = *body.SteerForPath();
  // Members are initialised before the constructor's body runs, so the counter exists when it is
  // registered.
  Shared<ResultCounter> counter = MakeShared<ResultCounter>();
};

TEST_F(PathFollowingTest, WalksRoundAWallAndAnnouncesArrivalOnce) {
  unit.MoveTo(Point(15.5, 5.5), false);
  Fixed64 farthestZ;
  for (int32_t frame = 0; frame < 300; ++frame) {
    scene.Run();
    farthestZ = std::max(farthestZ, unit.position()->z);
  }
  EXPECT_GT(farthestZ, 11);
  // The unit arrives well before the 300 frames are over, so a repeated announcement would show
  // here.
  ASSERT_THAT(scene.Events(), ElementsAre(Event::DestinationReached));
  EXPECT_EQ(DestinationOf(0), *Point(15.5, 5.5));
  EXPECT_THAT(*unit.position(), IsNear(*Point(15.5, 5.5), 0.3));
  EXPECT_TRUE(unit.hasArrivedAtDestination);
  EXPECT_FALSE(unit.finalDestination().IsValidValue());
}

TEST_F(PathFollowingTest, RequestsEachLegOnlyAsItNearsTheEndOfTheLast) {
  steering.MoveTo(Point(2, 20), {Point(5, 15), Point(8, 20)});
  // Appending turns the first order's destination (2, 20) into one more waypoint, hence three
  // waypoints before the final event.
  unit.MoveTo(Point(2, 25), true);
  EXPECT_EQ(unit.finalDestination(), V(2, 0, 25));
  scene.Run(60);
  // Four legs are waiting, but in 60 frames only the first has been searched for.
  EXPECT_EQ(counter->results, 1);

  scene.RunUntil(Event::WaypointReached);
  EXPECT_EQ(unit.currentWaypoints().size(), 3u) << "a point passed is dropped";
  scene.RunUntil(Event::DestinationReached);
  ASSERT_THAT(scene.Events(), ElementsAre(Event::WaypointReached, Event::WaypointReached, Event::WaypointReached,
                                          Event::DestinationReached));
  EXPECT_THAT((std::vector{DestinationOf(0), DestinationOf(1), DestinationOf(2), DestinationOf(3)}),
              ElementsAre(V(5, 0, 15), V(8, 0, 20), V(2, 0, 20), V(2, 0, 25)));
}

TEST_F(PathFollowingTest, NewerOrderSupersedesAndStopIsSilent) {
  unit.MoveTo(Point(5, 30), false);
  // Comes before a frame has run, so the first order must never yield a result: the count below is
  // 1, not 2.
  unit.MoveTo(Point(1, 1), false);
  unit.DisableMovementOrders();
  // Ignored, because orders were switched off just before; the unit keeps heading for (1, 1).
  unit.MoveTo(Point(9, 9), false);
  scene.Run(10);
  EXPECT_EQ(counter->results, 1);
  EXPECT_EQ(unit.nextNodePosition(), V(1, 0, 1));

  unit.Stop();
  scene.Run(60);
  // A stop is recorded on the unit but not sent as a message, which is why the list of events
  // stays empty.
  EXPECT_EQ(unit.lastNavigationEvent(), Event::StoppedByRequest);
  EXPECT_EQ(unit.velocity(), V::zero);
  EXPECT_THAT(scene.Events(), ElementsAre());
}

TEST_F(PathFollowingTest, FailedRequestsAnnounceWhy) {
  // The first target lies inside the wall, the second on free ground within the sealed room, and
  // the two failures carry different events.
  const std::pair<Vec3Ref, Event> cases[] = {{Point(10.5, 5.5), Event::StoppedDestinationBlocked},
                                             {Point(32.5, 32.5), Event::StoppedNoRouteExists}};
  for (const auto& [target, event] : cases) {
    unit.MoveTo(target, false);
    ASSERT_GT(scene.RunUntil(event), 0);
    EXPECT_EQ(*scene.messages.back().destination, *target);
    // A failed request must not move the unit, which also gives the next case the same start.
    EXPECT_EQ(*unit.position(), *Point(5.5, 5.5));
  }
}

TEST_F(PathFollowingTest, FailedLegIsAnnouncedAtTheEndOfThePathInHand) {
  steering.MoveTo(Point(5, 30), {Point(5, 12), Point(10.5, 5.5)});
  scene.RunUntil(Event::StoppedDestinationBlocked);
  ASSERT_THAT(scene.Events(), ElementsAre(Event::StoppedDestinationBlocked));
  // The event names the final destination of the order, not the blocked waypoint that made the leg
  // fail.
  EXPECT_EQ(DestinationOf(0), V(5, 0, 30));
  EXPECT_THAT(*unit.position(), IsNear(V(5, 0, 12), 0.3));
}

TEST_F(PathFollowingTest, PartialPathIsFollowedAndErrorsAreLogged) {
  // Plays the part of the search: the request is marked as decayed before it is handed in, and a
  // hand-made result is consumed in its place. Returning the shared result lets a caller add to it
  // before the next frame reads it.
  const auto answer = [&](PathingStatus status, const Shared<Path>& path) {
    const auto request = MakeShared<InternalPathRequest>();
    request->SetHasDecayed(true);
    steering.RequestPath(request);
    const auto result = MakeShared<PathResult>(status, path, 0, request);
    steering.ConsumePathResult(result);
    return result;
  };
  // The path itself is complete, so the unit walks it first; only at its end, more than 20 frames
  // later, is the partial result's reason announced.
  answer(PathingStatus::Complete, PathThrough({Point(5.5, 5.5), Point(5, 9)}))
      ->RegisterPartialResult(PathingStatus::StartOutsideGrid, {});
  EXPECT_GT(scene.RunUntil(Event::StoppedUnitOutsideGrid), 20);

  LogCapture log;
  // The braces must come out unchanged, so the text may not be treated as a format string.
  answer(PathingStatus::Failed, nullptr)->errorInfo = "broken {0}";
  scene.Run();
  EXPECT_THAT(log.Errors(), ElementsAre("Path request failed: broken {0}"));
}

TEST_F(PathFollowingTest, ReplansByMode) {
  struct Case {
    ReplanMode mode;
    bool gridChanges;
    int32_t results;
  };
  // Each count includes the first search: 4 is one search and three replans within 60 frames, and
  // 1 means no replan at all.
  for (const Case& c : {Case{ReplanMode::AtInterval, false, 4}, Case{ReplanMode::Dynamic, false, 1},
                        Case{ReplanMode::Dynamic, true, 2}, Case{ReplanMode::NoReplan, true, 1}}) {
    body.PathOption().replanMode = c.mode;
    counter->results = 0;
    unit.SetPosition(Point(5.5, 5.5));
    unit.MoveTo(Point(5.5, 30), false);
    // Lets the order get under way, so that the grid changes after the request and not before it.
    scene.Run(2);
    if (c.gridChanges) scene.game._gridMap->TouchSections(*unit.position());
    scene.Run(58);
    EXPECT_EQ(counter->results, c.results);
  }
}

TEST(PathReplanTest, AskingTheGridForChangesPutsTheUnitAtTheGridsHeight) {
  // The grid lies at height 3 while the walker starts at 0, so the jump in y shows the moment of
  // the first query.
  UnitScene scene({}, 3);
  UnitFacade& unit = scene.Walker(Point(5.5, 5.5)).UnitData();
  unit.MoveTo(Point(5.5, 30), false);
  scene.Run(10);  // The grid is first asked half a second after the request.
  EXPECT_EQ(unit.position()->y, 0);
  scene.Run(10);
  EXPECT_EQ(unit.position()->y, 3);
}

TEST_F(PathFollowingTest, GivenPathIsTrimmedToItsFarthestNodeInSight) {
  // The look-ahead stops at (15, 5), which the wall hides. (5, 20) could be seen again but comes
  // after the hidden node, so it does not count.
  unit.MoveAlong(PathThrough({Point(2, 2), Point(3, 9), Point(8, 14), Point(15, 5), Point(5, 20)}));
  EXPECT_EQ(unit.nextNodePosition(), V(8, 0, 14));

  unit.MoveAlong(PathThrough({Point(5, 5), Point(3, 9)}));
  EXPECT_EQ(unit.nextNodePosition(), V(5, 0, 5));

  // Every node is in sight, but the look-ahead ends at a waypoint, which the unit must pass.
  const PathNode nodes[] = {PathNode::Position(Point(5.5, 8)), PathNode::Waypoint(Point(5.5, 10)),
                            PathNode::Position(Point(5.5, 12)), PathNode::Position(Point(5.5, 14))};
  unit.MoveAlong(MakeShared<Path>(std::span<const PathNode>(nodes)));
  EXPECT_EQ(unit.nextNodePosition(), *Point(5.5, 10));

  unit.MoveAlong(PathThrough({Point(15, 2), Point(15, 5)}));  // All behind the wall, so a path is searched for.
  // Until the search answers, the unit has no path.
  EXPECT_FALSE(unit.currentPath());
  EXPECT_GT(scene.RunUntil(Event::DestinationReached), 0);
  EXPECT_THROW(unit.MoveAlong(nullptr), ArgumentError);
}

TEST_F(PathFollowingTest, OnlyStrictFollowingTurnsBackForAPassedNode) {
  body.PathOption().announceAllNodes = true;
  // Both runs reach (5, 5). The unit is then put at z 13, past the node at 10: strict following
  // turns back for it, loose following counts it as reached. That makes three events in all.
  for (const bool strict : {true, false}) {
    steering.strictPathFollowing = strict;
    unit.SetPosition(Point(5, 5));
    unit.MoveAlong(PathThrough({Point(5, 5), Point(5, 10), Point(5, 20)}));
    scene.Run();
    unit.SetPosition(Point(5, 13));
    scene.Run();
    EXPECT_EQ(unit.nextNodePosition().z, strict ? 10 : 20);
  }
  EXPECT_THAT(scene.Events(), ElementsAre(Event::NodeReached, Event::NodeReached, Event::NodeReached));
}

TEST_F(PathFollowingTest, ReplanCallbackReplacesOrEndsAGivenPath) {
  body.PathOption().replanMode = ReplanMode::AtInterval;
  int32_t calls = 0;
  // The first replan swaps in a path to (1, 30); the second returns null, which ends the walk, so
  // no third call may follow.
  unit.MoveAlong(PathThrough({Point(5, 30)}), [&](UnitFacade&, const Vec3Ref&, const Shared<Path>&) {
    return ++calls == 1 ? PathThrough({Point(1, 30)}) : nullptr;
  });
  scene.Run(20);
  EXPECT_EQ(unit.finalDestination(), V(1, 0, 30));
  scene.Run(60);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(unit.velocity(), V::zero);
}

TEST_F(PathFollowingTest, ProcessorsRedirectABlockedOrderAndRetryOneWithoutARoute) {
  // Puts the counter ahead of the two processors below, which may take a result and keep it from
  // later ones.
  counter->processingOrder = -1;
  steering.RegisterPathResultsProcessor(MakeShared<SteerForPathReplanWhenBlocked>());
  steering.RegisterPathResultsProcessor(MakeShared<SteerForPathReplanWhenNoRoute>());
  unit.MoveTo(Point(10.5, 5.5), false);
  scene.RunUntil(Event::DestinationReached);
  // The order into the wall is redirected to the free cell beside it, on the unit's side.
  EXPECT_EQ(DestinationOf(0), *Point(9.5, 5.5));

  counter->results = 0;
  unit.MoveTo(Point(32.5, 32.5), false);
  EXPECT_GT(scene.RunUntil(Event::StoppedNoRouteExists), 0);
  // The first search and three retries, after which the failure is announced.
  EXPECT_EQ(counter->results, 4);
}

}  // namespace
}  // namespace Brask
