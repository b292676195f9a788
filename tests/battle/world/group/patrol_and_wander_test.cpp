/*
 * Tests patrol and wander orders by running a world and watching which points a unit reaches.
 * NextPoints turns arrival events back into route indexes, so a patrol test can state the expected
 * order as a list of numbers. A patrol that passes its points without a stop raises
 * WaypointReached, and one that lingers raises DestinationReached, so the awaited event has to
 * suit the lingering time. The wander tests share the fixture, while the scene test needs no
 * world.
 */
#include "battle/world/group/patrol.h"
#include "battle/world/group/patrol_scene.h"
#include "battle/world/group/wander.h"
#include "core/base/error.h"
#include "core/random/fixed_random.h"
#include "tests/support/fixed_values.h"
#include "tests/support/log_capture.h"
#include "tests/support/world/unit_scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using Event = UnitScene::Event;
using V = Fixed64Vector3;

class PatrolTest : public testing::Test {
 protected:
  // The route indexes of the next points that the unit reaches.
  std::vector<int32_t> NextPoints(int32_t count, Event event = Event::WaypointReached) {
    std::vector<int32_t> indexes;
    // Ends early when RunUntil returns 0, so the list can be shorter than count. An event whose
    // destination is not on the route adds nothing.
    while (Count(indexes) < count && scene.RunUntil(event) > 0) {
      for (int32_t i = 0; i < Count(route); ++i) {
        if (*route[i] == *scene.messages.back().destination) indexes.push_back(i);
      }
    }
    return indexes;
  }

  UnitScene scene{{RectangleXZ(35, 35, 1, 1)}};
  UnitFacade& unit = scene.Walker(Point(20, 20)).UnitData();
  const std::vector<Vec3Ref> route = {Point(15, 15), Point(25, 15), Point(20, 25)};
};

TEST_F(PatrolTest, GoesRoundForwardsBackwardsOrAtRandom) {
  PatrolMaster::Patrol(unit, route, false, false, 0);
  EXPECT_THAT(NextPoints(4), ElementsAre(0, 1, 2, 0));
  PatrolMaster::Patrol(unit, route, false, true, 0);
  EXPECT_THAT(NextPoints(4), ElementsAre(2, 1, 0, 2));

  PatrolMaster::Patrol(unit, route, true, false, 0);
  const auto drawn = NextPoints(8);
  // The count is checked first, because an empty list would also pass the test that no point is
  // drawn twice in a row.
  ASSERT_EQ(Count(drawn), 8);
  EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
}

TEST_F(PatrolTest, LingersAtEachPoint) {
  PatrolMaster::Patrol(unit, route, false, false, 2);
  EXPECT_THAT(NextPoints(2, Event::DestinationReached), ElementsAre(0, 1));
  scene.Run(63);  // The load balancer adds a tenth of a second.
  EXPECT_FALSE(unit.finalDestination().IsValidValue());
  // 63 frames are 2.079 seconds and 64 are 2.112, so the limit of 2.1 falls between the two
  // checks.
  scene.Run();
  EXPECT_EQ(unit.finalDestination(), *route[2]);
}

TEST_F(PatrolTest, ResumesAfterEveryOtherPatrolHasEnded) {
  UnitFacade& other = scene.Walker(Point(5, 5)).UnitData();
  PatrolMaster::Patrol(unit, route, false, false, 0);
  // The first point lies in the blocked cell at (35, 35), so this patrol ends by itself while the
  // other one is paused.
  PatrolMaster::Patrol(other, {Point(35.5, 35.5), Point(5, 5)}, false, false, 0);
  PatrolMaster::PausePatrol(unit);
  scene.Run(10);
  EXPECT_FALSE(PatrolMaster::IsOnPatrol(other));
  EXPECT_TRUE(scene.messages.at(0).isHandled);
  EXPECT_EQ(unit.velocity(), V::zero);

  EXPECT_TRUE(PatrolMaster::ResumePatrol(unit));
  EXPECT_THAT(NextPoints(3), ElementsAre(0, 1, 2));
  unit.isAlive = false;
  scene.RunUntil(Event::WaypointReached);
  EXPECT_FALSE(PatrolMaster::IsOnPatrol(unit));
}

TEST_F(PatrolTest, RoutesOfOnePointAndOfNone) {
  PatrolMaster::Patrol(unit, {route[1]}, true, false, 1);
  EXPECT_THAT(NextPoints(2, Event::DestinationReached), ElementsAre(1, 1));

  LogCapture log;
  // The log is captured before this walker exists, so errors from its creation with an empty
  // component would count as well.
  auto& idle = scene.Walker(Point(5, 5), [](auto& u) { u.AddCommonComponent(std::make_unique<PatrolComponent>()); });
  PatrolMaster::Patrol(idle.UnitData(), {}, false, false, 0);
  EXPECT_THAT(log.Errors(), ElementsAre("need PatrolPoint set", "need PatrolPoint set"));
  EXPECT_FALSE(PatrolMaster::IsOnPatrol(idle.UnitData()));
}

using WanderTest = PatrolTest;

TEST_F(WanderTest, DrawsXThenZThenTheDistanceAndKeepsGoing) {
  // The copy must be taken before the order, so that it draws the same numbers as the game will.
  // dx and dz are separate statements because C++ does not fix the order in which arguments are
  // evaluated.
  FixedRandom twin = *scene.game._fixedRandom;
  const Fixed64 dx = Fixed64::Half - twin.NextFP();
  const Fixed64 dz = Fixed64::Half - twin.NextFP();
  const V target = V(20, 0, 20) + V(dx, 0, dz).Normalized() * twin.Next(Fixed64(4), Fixed64(10));

  WanderMaster::Wander(unit, 10, 4, 0);
  ASSERT_EQ(Count(unit.currentWaypoints()), 2);
  EXPECT_THAT(*unit.currentWaypoints()[0], IsNear(target, 0.5));
  for (int32_t leg = 0; leg < 3; ++leg) EXPECT_GT(scene.RunUntil(Event::WaypointReached), 0);
  EXPECT_THROW(WanderMaster::Wander(unit, 10, 4, 0), ArgumentError);
}

TEST_F(WanderTest, MovesOnAfterLingeringUnlessStoppedMeanwhile) {
  WanderMaster::Wander(unit, 6, 4, 1);
  scene.RunUntil(Event::DestinationReached);
  // RunUntil returns the frames it took. The lingering second and the balancer's tenth alone are
  // more than 33 frames, which make 1.089 seconds.
  EXPECT_GT(scene.RunUntil(Event::DestinationReached), 33);
  WanderMaster::StopWander(unit);
  scene.Run(60);
  EXPECT_EQ(unit.velocity(), V::zero);
}

TEST_F(WanderTest, StartsAfreshWhenStuckAndGivesUpWithoutAFreeCell) {
  WanderMaster::Wander(unit, 6, 4, 1);
  // Putting the unit back each frame gets it stuck. The frame limit ends the loop if no message
  // comes.
  while (scene.messages.empty() && scene.game.GetLogicFrame() < 200) {
    unit.SetPosition(Point(20, 20));
    scene.Run();
  }
  EXPECT_THAT(scene.Events(), ElementsAre(Event::Stuck));
  EXPECT_GT(scene.RunUntil(Event::DestinationReached), 0);

  UnitFacade& walledIn = scene.Walker(Point(35.5, 35.5)).UnitData();
  // Everything within 0.2 of (35.5, 35.5) lies in the one blocked cell, so no free target can be
  // found.
  WanderMaster::Wander(walledIn, Fx(0.2), Fx(0.1), 0);
  EXPECT_FALSE(WanderMaster::Start(walledIn));
}

// Children are plain pointers that the object does not own, so the points must live as long as the
// routes that read them.
struct SceneObject : IPatrolSceneObject {
  SceneObject(std::string objectName, glm::vec3 objectPosition) : label(std::move(objectName)), place(objectPosition) {}
  std::string name() const override { return label; }
  glm::vec3 position() const override { return place; }
  std::vector<const PatrolPoint*> PatrolPointsInChildren() const override { return children; }

  std::string label;
  glm::vec3 place;
  std::vector<const PatrolPoint*> children;
};

TEST(PatrolSceneTest, RoutesComeFromPointListsAndFromChildren) {
  SceneObject a("a", {1, 0, 2}), b("b", {}), c("c", {});
  PatrolPointsSceneComponent list(a);
  list.points = {{0.5f, 0, 1}};
  list.relativeToTransform = true;
  EXPECT_EQ(*list.GetPatrolPath()->points.at(0), *Point(1.5, 3));

  PatrolPoint pointA(a), pointB(b), pointC(c);
  pointC.orderIndex = -1;
  a.children = {&pointB, &pointA, &pointC};
  PatrolRoute route(a);
  route.Start();
  // pointC comes first through its index of -1. The other two leave theirs alone, and they do not
  // follow the order in children.
  EXPECT_THAT(route.patrolPoints(), ElementsAre(&pointC, &pointA, &pointB));
}

}  // namespace
}  // namespace Brask
