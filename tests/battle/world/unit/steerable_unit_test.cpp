/*
 * Exercises a steered unit's movement step: steering components propose accelerations, the unit
 * turns them into velocity and position, and the tests compare both with fixed-point values.
 * Components are attached in the lambda given to scene.Unit, scene.Run advances a count of logic
 * frames, and the results are read back. A second fixture reads the grid map to see which cells a
 * unit's obstacle blocks. Many expected numbers follow from exact frame counts, so an added or
 * removed Run shifts them.
 */
#include "battle/world/unit/steerable_unit.h"

#include "battle/world/grid/grid_map.h"
#include "battle/world/steering/steer_for_point.h"
#include "battle/world/steering/steer_to_align.h"
#include "battle/world/unit/dynamic_obstacle.h"
#include "core/base/error.h"
#include "tests/support/fixed_values.h"
#include "tests/support/world/unit_scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using Event = UnitScene::Event;
using V = Fixed64Vector3;
constexpr Fixed64 kFrame = GameTime::LogicTimeOneFrameFixed64;

// Proposes a fixed acceleration whatever the input. Pause is read at each call, so a test can
// still set it after adding the component.
struct Thrust : SteeringComponent {
  explicit Thrust(const V& value) : acceleration(value) {}
  void GetDesiredSteering(const SteeringInput&, SteeringOutput& output) override {
    output.SetDesiredAcceleration(acceleration);
    output.SetPause(pause);
  }
  V acceleration;
  bool pause = false;
};

class SteerableUnitTest : public testing::Test {
 protected:
  SteerableUnit& PointWalker(const Vec3Ref& position) {
    return scene.Unit(position, [](SteerableUnit& unit) { AddSteering<SteerForPointComponent>(unit, 5); });
  }

  UnitScene scene;
};

TEST_F(SteerableUnitTest, EqualPrioritiesAddUpAndSilenceLowerOnes) {
  auto& unit = scene.Unit(Point(5, 5), [](SteerableUnit& u) {
    AddSteering<Thrust>(u, 1, V(0, 0, -9));
    // The weight scales before summing: 4 * 0.5 = 2 on x, beside 3 on z. Priority 1 would
    // otherwise pull z down to -6.
    AddSteering<Thrust>(u, 2, V(4, 0, 0)).weight = Fixed64::Half;
    AddSteering<Thrust>(u, 2, V(0, 0, 3));
  });
  scene.Run();
  EXPECT_EQ(unit.velocity(), V(2, 0, 3) * kFrame);
  EXPECT_EQ(*unit.UnitData().position(), V(5, 0, 5) + unit.velocity() * kFrame);

  Thrust stranger(V::zero);
  EXPECT_THROW(SteeringGroup(7).Add(stranger), ArgumentError);
}

TEST_F(SteerableUnitTest, BehavioursComeAndGoAfterTheStart) {
  auto& unit = scene.Unit(Point(5, 5), [](SteerableUnit& u) { AddSteering<Thrust>(u, 0, V(1, 0, 0)); });
  Thrust late(V(0, 0, 1));
  late.Start();
  // Late pushes in the first frame alone and the other thrust in both, hence 2 on x and 1 on z.
  unit.RegisterSteeringBehavior(late);
  scene.Run();
  unit.UnregisterSteeringBehavior(late);
  scene.Run();
  EXPECT_EQ(unit.velocity(), V(2, 0, 1) * kFrame);
}

TEST_F(SteerableUnitTest, PauseFreezesTheStepUnlessTheUnitWaits) {
  auto& unit = scene.Unit(Point(5, 5), [](SteerableUnit& u) { AddSteering<Thrust>(u, 0, V::one).pause = true; });
  unit.ForceSetVelocity({2, 0, 0});
  scene.Run(3);
  EXPECT_EQ(unit.velocity(), V(2, 0, 0));
  EXPECT_EQ(*unit.UnitData().position(), V(5, 0, 5));

  // A negative time waits without end, and the pause no longer holds a waiting unit.
  unit.Wait(-1);
  scene.Run();
  EXPECT_GT(unit.UnitData().position()->x, 5);
}

TEST_F(SteerableUnitTest, BrakesOverTheStopTimeAndRestsBelowTheMinimumSpeed) {
  auto& unit = scene.Unit(Point(5, 5));
  unit.ForceSetVelocity({2, 0, 0});
  scene.Run();  // Leaves rest without braking.
  EXPECT_EQ(unit.velocity(), V(2, 0, 0));
  scene.Run(12);  // Each step keeps 1 - 0.033 / 0.2 of the speed.
  EXPECT_THAT(unit.velocity(), IsNear(V(Fx(0.2298), 0, 0), 0.001));
  // Twelve steps leave 2 * 0.835^12 = 0.2298. Another would leave about 0.192, but the unit rests
  // at exactly zero instead.
  scene.Run();
  EXPECT_EQ(unit.velocity(), V::zero);

  // A step longer than the stop time brakes over the step itself, here to rest at once.
  unit.ForceSetVelocity({2, 0, 0});
  scene.Run();
  // Unlimited, the factor for a full second would be 1 - 1 / 0.2 = -4 and would throw the unit
  // backwards.
  unit.UpdateLogical(1);
  EXPECT_EQ(unit.velocity(), V::zero);
}

TEST_F(SteerableUnitTest, WaitEndsAfterItsTimeOrAtResume) {
  auto& unit = scene.Unit(Point(5, 5));
  unit.Wait(1);
  // 30 frames make 0.99 s, just short of the wait; the 31st reaches 1.023 s.
  scene.Run(30);
  EXPECT_TRUE(unit.IsWaiting());
  scene.Run();
  EXPECT_FALSE(unit.IsWaiting());

  unit.Wait(-1);
  // A zero wait does not cut the endless one short; Resume must end that first.
  unit.Wait(0);
  scene.Run(100);
  EXPECT_TRUE(unit.IsWaiting());
  unit.Resume();
  unit.Wait(0);
  scene.Run();
  EXPECT_FALSE(unit.IsWaiting());
}

TEST_F(SteerableUnitTest, SpeedSetAtRestAppliesOneStepLate) {
  auto& unit = PointWalker(Point(5, 5));
  // The first frame still gains 20 * kFrame; the new limit adds 50 * kFrame in the second, 70 in
  // sum.
  unit.SpeedComponent()->SetMaxAcceleration(50);
  unit.UnitData().MoveTo(Point(5, 21), false);
  scene.Run();
  EXPECT_THAT(unit.velocity(), IsNear(V(0, 0, 20 * kFrame), 1e-5));
  scene.Run();
  EXPECT_THAT(unit.velocity(), IsNear(V(0, 0, 70 * kFrame), 1e-5));
}

TEST_F(SteerableUnitTest, HeldUnitIsStoppedAsStuckAfterThreeSeconds) {
  auto& unit = scene.Walker(Point(5, 5));
  unit.UnitData().MoveTo(Point(5, 20), false);
  int32_t frames = 0;
  for (; scene.messages.empty() && frames < 200; ++frames) {
    scene.Run();
    // Putting the unit back undoes its progress. 91 frames of 0.033 s are 3.003 s, the first count
    // beyond three seconds.
    unit.UnitData().SetPosition(Point(5, 5));
  }
  EXPECT_EQ(frames, 2 + 91);  // It sets off in the second frame.
  ASSERT_THAT(scene.Events(), ElementsAre(Event::Stuck));
  EXPECT_EQ(*scene.messages[0].destination, V(5, 0, 20));
  EXPECT_EQ(scene.messages[0].pendingWaypoints.size(), 1u);
  scene.Run(5);
  EXPECT_EQ(unit.velocity(), V::zero);
}

TEST_F(SteerableUnitTest, TurningNormalisesTheSharedTargetAgainEachFrame) {
  auto& unit = scene.Unit(Point(5, 5), [](SteerableUnit& u) {
    u.AddOrientationComponent(std::make_unique<SteerToAlignWithVelocity>(), 0);
    u.AddOrientationComponent(std::make_unique<SteerToAlignWithTarget>(), 1);
  });
  unit.UnitData().SetFacing(270);
  // The component shares this handle, so its normalising shows in the test's own vector: first
  // just above one, after the repeat just below.
  const Vec3Ref target(V(0, 0, 10).Normalized());
  ASSERT_EQ(target->z, Raw(0x100000004));
  unit.AlignWithTarget()->SetTargetFacing(target);
  scene.Run();
  EXPECT_EQ(target->z, Raw(0xFFFFFFFF));
  EXPECT_NEAR(unit.UnitData().facing().AsDouble(), 272.5, 0.3);  // One frame at the 1.32 rad/s that one frame gains.

  unit.AlignWithTarget()->ClearTargetFacing();
  scene.Run();
  EXPECT_EQ(target->z, Raw(0xFFFFFFFF));
}

TEST_F(SteerableUnitTest, RotateIgnoresLessThanADegreeAndKeepsFacingsPositive) {
  auto& unit = scene.Unit(Point(5, 5));
  // atan(0.01) is about 0.57 degrees and is ignored. The turn to the left covers 6 * 0.033 = 0.198
  // rad, or 11.34 degrees, and wraps below zero to 348.66.
  V slightlyLeft(Fx(-0.01), 0, 1);
  unit.MoveUnits().Rotate(slightlyLeft, 6, kFrame);
  EXPECT_EQ(unit.UnitData().facing(), 0);
  V left = V::left;
  unit.MoveUnits().Rotate(left, 6, kFrame);
  EXPECT_NEAR(unit.UnitData().facing().AsDouble(), 360 - 11.34, 0.5);
}

TEST_F(SteerableUnitTest, PointSteeringArrivesAndReturnsWhenPushedAway) {
  UnitFacade& unit = PointWalker(Point(5, 5)).UnitData();
  unit.MoveTo(Point(9, 5), false);
  EXPECT_FALSE(unit.hasArrivedAtDestination);
  scene.Run(80);
  EXPECT_TRUE(unit.hasArrivedAtDestination);
  unit.SetPosition(Point(9, 8));
  scene.Run(80);
  EXPECT_THAT(*unit.position(), IsNear(V(9, 0, 5), 0.31));
  EXPECT_THROW(unit.DisableMovementOrders(), StateError);
}

TEST_F(SteerableUnitTest, UnitWithoutPathOrPointSteeringRefusesOrders) {
  UnitFacade& unit = scene.Unit(Point(5, 5)).UnitData();
  EXPECT_FALSE(unit.isMovable);
  EXPECT_THAT([&] { unit.MoveTo(Point(1, 1), false); },
              testing::ThrowsMessage<Error>(testing::StartsWith("Game object NoMoveable does not have a component")));
}

TEST_F(SteerableUnitTest, HumanoidIsSlowerSidewaysBackwardsAndFromRest) {
  auto& speed = dynamic_cast<HumanoidSpeedComponent&>(*scene.Unit(Point(5, 5)).SpeedComponent());
  speed.backPedalMaxSpeed = 2;
  // 8 exceeds the expected results, so the table shows the limits by direction; a half-length
  // direction gives the same as a full one.
  speed.SetPreferredSpeed(8);
  const std::pair<V, Fixed64> cases[] = {{V::forward, 5}, {{0, 0, Fixed64::Half}, 5},  {V::right, 3},
                                         {V::zero, 3},    {{0, 0, -Fixed64::Half}, 2}, {V::back, 2}};
  for (const auto& [direction, expected] : cases) EXPECT_EQ(speed.GetPreferredSpeed(direction), expected);
  speed.Crawl();
  EXPECT_EQ(speed.GetPreferredSpeed(V::right), 1);
}

class DynamicObstacleTest : public testing::Test {
 protected:
  DynamicObstacleTest() {
    obstacle.useGridObstacleSensitivity = false;
    obstacle.customSensitivity = Fx(0.1);
  }

  // The corners of the blocked cells: minimum x and z, maximum x and z.
  std::vector<int32_t> Blocked(AttributeMask side = 1) const {
    std::vector<int32_t> corners;
    for (int32_t i = 0; i < 40 * 40; ++i) {
      if (scene.game._gridMap->GetCell(i / 40, i % 40)->IsWalkable(side)) continue;
      // The scan runs through z within x, so the first blocked cell gives the minima and the last
      // the maxima, provided the block is a rectangle.
      if (corners.empty()) corners = {i / 40, i % 40, 0, 0};
      corners[2] = i / 40;
      corners[3] = i % 40;
    }
    return corners;
  }

  UnitScene scene;
  // Members initialise in declaration order, so scene must stay above unit and unit above
  // obstacle.
  SteerableUnit& unit = scene.Unit(Point(10.5, 10.5), [](SteerableUnit& u) {
    u.AddCommonComponent(std::make_unique<DynamicObstacle>(Fx(2.1), Fx(2.1)));
  });
  DynamicObstacleBase& obstacle = *unit.DynamicObstacle();
};

TEST_F(DynamicObstacleTest, FollowsItsUnitOnIntervalButNotOnRequest) {
  scene.Run();
  EXPECT_THAT(Blocked(), ElementsAre());
  unit.UnitData().SetPosition(Point(11.5, 10.5));
  scene.Run();
  // The block reaches 1.05 either way, so x runs from 10.45 to 12.55 and touches cells 10 to 12.
  EXPECT_THAT(Blocked(), ElementsAre(10, 9, 12, 11));

  obstacle.updateMode = DynamicObstacleBase::UpdateMode::OnRequest;
  unit.UnitData().SetPosition(Point(-9, 50));
  scene.Run();
  EXPECT_THAT(Blocked(), ElementsAre(10, 9, 12, 11));
  // Toggle applies the move at once. The point lies off the 40 by 40 grid, and the block shrinks
  // to the nearest corner cell.
  obstacle.Toggle(true);
  EXPECT_THAT(Blocked(), ElementsAre(0, 39, 0, 39));
  obstacle.OnRemove();
  EXPECT_THAT(Blocked(), ElementsAre());
}

TEST_F(DynamicObstacleTest, ReachesAheadAndLetsExceptionsThrough) {
  obstacle.SetExceptionsMask(2);
  unit.ForceSetVelocity({2, 0, -1});
  obstacle.ActivateUpdates();
  // At rest the block spans 9 to 11 on both axes; motion stretches the leading sides alone.
  EXPECT_THAT(Blocked(1), ElementsAre(9, 8, 13, 11));
  EXPECT_THAT(Blocked(2), ElementsAre());

  GridStatusMessage gone{scene.game._gridMap->bounds(), GridStatusMessage::StatusCode::DisableComplete};
  obstacle.Handle(gone);
  EXPECT_THAT(Blocked(1), ElementsAre());
}

TEST_F(DynamicObstacleTest, StampsSectionsOnlyWhenACellChanges) {
  V position(11, 0, 11);
  obstacle.Toggle(true);
  EXPECT_TRUE(scene.game._gridMap->HasSectionsChangedSince(position, 0));
  scene.Run();
  // Blocking the same cells again must not give their sections a newer time.
  obstacle.Toggle(true);
  EXPECT_FALSE(scene.game._gridMap->HasSectionsChangedSince(position, kFrame));
}

}  // namespace
}  // namespace Brask
