/*
 * Runs the crowd, patrol, door, obstacle, pause, push and wander demos and checks what they
 * visibly do. Each of these builds its scene, advances until a condition or a time is reached, and
 * then reads positions, walkable cells or unit state. Outcomes are checked with tolerances because
 * avoidance makes the exact paths hard to state. Two tests drive the door slider without a full
 * demo.
 */
#include "tests/tools/nav_demo/demo_test.h"
#include "tools/nav_demo/crowd_demos.h"
#include "tools/nav_demo/triggers.h"

namespace Brask::Examples {
namespace {

class DemosTest : public DemoTest {};

TEST_F(DemosTest, TheRingCrossesToTheOppositeSide) {
  BuildRingDemo();
  Step(0);
  const auto walkers = Named("walker");
  ASSERT_THAT(walkers, SizeIs(40));
  // A quarter of the way through 40 walkers lies a quarter turn round the ring, here straight
  // along z.
  EXPECT_THAT(PlaceOf(walkers[10]), IsCloseTo(Vec3(0, 0, 14.549f)));
  std::vector<Vec3> starts;
  for (const auto& walker : walkers) starts.push_back(PlaceOf(walker));

  Run(25);
  // The ring is centred on the origin, so the opposite place is the start with its sign turned.
  for (size_t i = 0; i < walkers.size(); ++i) EXPECT_LT(glm::distance(PlaceOf(walkers[i]), -starts[i]), 1) << i;
}

TEST_F(DemosTest, GroupsPassThroughOneAnother) {
  BuildAvoidanceDemo();
  Run(20);
  EXPECT_EQ(UnitOf(Named("red").back()).unitId, 84);
  // The number is the sign of z on the side where the group must end; multiplying by it lets one
  // comparison serve both directions.
  for (const auto& [name, side] : {std::pair{"orange", 1}, {"blue", -1}, {"green", 1}, {"red", -1}}) {
    ASSERT_THAT(Named(name), SizeIs(21));
    for (const auto& member : Named(name)) EXPECT_GT(PlaceOf(member).z * side, 15) << name;
  }
}

TEST_F(DemosTest, APatrolGoesRoundAWallAndOnToItsNextPoint) {
  BuildPatrolDemo();
  RunUntil([] { return PlaceOf("orange").x > 0; });
  // The wall stands on the line z -10, so being more than 3 away from it while crossing x 0 proves
  // the detour.
  EXPECT_GT(std::abs(PlaceOf("orange").z + 10), 3);
  RunUntil([] { return glm::distance(PlaceOf("orange"), Vec3(10, 0, 10)) < 2; });
}

TEST_F(DemosTest, TheDoorOpensForOrangeAndShutsOutTheOthers) {
  BuildDoorDemo();
  RunUntil([] { return PlaceOf("orange").z > 0; });
  EXPECT_THAT(PlaceOf("Door"), IsCloseTo(Vec3(std::sqrt(21.0f), 1, 0)));
  EXPECT_TRUE(IsWalkable({0.5f, 0, 0.25f}));

  RunUntil([] { return PlaceOf("orange").z > 9; });
  // Gives the door time to finish closing after the unit has left.
  Run(0.2f);
  EXPECT_THAT(PlaceOf("Door"), IsCloseTo(Vec3(0, 1, 0)));
  EXPECT_FALSE(IsWalkable({0.5f, 0, 0.25f}));
  // The closed door blocks its cells only for units without the orange attribute, so the same
  // point gives both answers.
  EXPECT_TRUE(IsWalkable({0.5f, 0, 0.25f}, OnOrangeTeam));
}

TEST_F(DemosTest, AHalfOpenSliderClosesInHalfTheTime) {
  Engine::Transform& door = SceneObject::Create("door").transform();
  Slider slider(8, 2);
  const auto placeAfter = [&](float seconds) {
    Step(seconds);
    EXPECT_TRUE(slider.MoveNext(door));
    return door.position().z;
  };
  EXPECT_TRUE(slider.SetDirection(Slider::kOpen));
  // The motion eases in and out: a quarter of the time gives 3/16 - 2/64 = 0.15625 of the way, and
  // 8 times that is 1.25. Half the time gives exactly half the way.
  EXPECT_FLOAT_EQ(placeAfter(0.5f), 1.25f);
  // Setting the direction it already has reports no change and does not restart the motion.
  EXPECT_FALSE(slider.SetDirection(Slider::kOpen));
  EXPECT_FLOAT_EQ(placeAfter(0.5f), 4);
  EXPECT_TRUE(slider.SetDirection(Slider::kClose));
  // Closing from the middle takes one second of the full two. The step that arrives still returns
  // true, and only the next one returns false.
  EXPECT_FLOAT_EQ(placeAfter(1), 0);
  EXPECT_FALSE(slider.MoveNext(door));
}

TEST_F(DemosTest, ASliderWithoutADoorSwitchesItselfOff) {
  EXPECT_FALSE(SceneObject::Create("toggle").AddComponent<DoorSlider>().enabled());
  EXPECT_THAT(TakeLog(Engine::LogLevel::Warning), ElementsAre("You must assign a door to the slider."));
}

TEST_F(DemosTest, TheMovingObstacleCarriesItsFootprint) {
  BuildMovingObstacleDemo();
  RunUntil([] { return PlaceOf("obstacle").x > 0; });
  EXPECT_FALSE(IsWalkable({}));
  // The cells behind the obstacle are free again, so its footprint moves and does not leave a
  // trail.
  EXPECT_TRUE(IsWalkable({-10, 0, 0}));
  RunUntil([] { return PlaceOf("orange").z > 10; });
}

TEST_F(DemosTest, APauseZoneHoldsAUnitForItsTime) {
  BuildPauseDemo();
  Step();
  const auto unit = GameWorldComponent::GetUnit(*Engine::FindObject("orange"));
  RunUntil([&] { return unit->IsWaiting(); });
  EXPECT_NEAR(PlaceOf("orange").x, -2.5f, 0.3f);
  // Counting starts at the first frame of waiting, so this is the length of the pause alone.
  EXPECT_NEAR(RunUntil([&] { return !unit->IsWaiting(); }), 2, 0.1f);

  Engine::FindComponent<PauseZone>()->pauseIndefintely = true;
  RunUntil([&] { return unit->IsWaiting(); });
  // Five times the normal pause, long enough to show that it does not run out.
  Run(10);
  EXPECT_TRUE(unit->IsWaiting());
}

TEST_F(DemosTest, TheHorseShovesThroughTheCrowd) {
  BuildPushDemo();
  Run(3);
  std::vector<Vec3> before;
  // Named returns the oldest first, so index i means the same footman before and after the charge.
  for (const auto& footman : Named("footman")) before.push_back(PlaceOf(footman));
  ASSERT_THAT(before, SizeIs(49));

  TapAt(Key::PrimaryButton, 0, 20);
  EXPECT_LT(RunUntil([] { return PlaceOf("horse").z > 18; }), 3);
  float farthest = 0;
  for (size_t i = 0; i < before.size(); ++i)
    farthest = std::max(farthest, glm::distance(PlaceOf(Named("footman")[i]), before[i]));
  EXPECT_GT(farthest, 0.5f);
}

TEST_F(DemosTest, RainBecomesUnitsOnceItLiesStill) {
  BuildWanderDemo();
  const auto demo = Engine::FindComponent<ExampleWanderPerformance>();
  // Set before the first frame runs, so the demo starts with the small crowd.
  demo->agentSize = 2;
  Run(1.5f);
  demo->spawnObstacleRain = false;
  const ObjectHandle box = Named("box").at(0);
  RunUntil([&] { return GameWorldComponent::GetUnit(*box) != nullptr; });
  // Half its own height above the ground means that the box lies flat on it.
  EXPECT_NEAR(PlaceOf(box).y, box->transform().localScale().y / 2, 0.01f);
  EXPECT_EQ(UnitOf(box).unitId, 5);

  Run(2);
  EXPECT_THAT(Named("box"), SizeIs(2)) << "the wait that had begun ends in one more drop";
  for (const auto& wanderer : Named("wanderer")) EXPECT_GT(glm::length(PlaceOf(wanderer)), 3);

  demo->SpawnStatic({3, 9, 4});
  const ObjectHandle rock = Named("rock").at(0);
  // The given height of 9 is ignored; the rock is set down on the ground.
  EXPECT_THAT(PlaceOf(rock), IsCloseTo(Vec3(3, rock->transform().localScale().y / 2, 4)));
}

}  // namespace
}  // namespace Brask::Examples
