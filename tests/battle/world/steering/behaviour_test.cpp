/*
 * Asks single steering components for their output and compares it with values worked out by hand.
 * Attach wires a component to the unit me without adding it to that unit's steering, and Ask
 * refreshes the neighbour search and the velocity in the shared input before it returns the
 * component's answer. Neighbours come from Scanning, which gives each its own scanner. A few tests
 * let the scene run frames instead, where the behaviour depends on time or on several components
 * together.
 */
#include "battle/world/grid/grid_map.h"
#include "battle/world/steering/steer_for_neighbours.h"
#include "battle/world/steering/steer_for_target.h"
#include "battle/world/steering/steer_for_terrain.h"
#include "battle/world/steering/steer_to_align.h"
#include "battle/world/steering/steering_scanner.h"
#include "tests/support/fixed_values.h"
#include "tests/support/world/unit_scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using V = Fixed64Vector3;

class BehaviourTest : public testing::Test {
 protected:
  SteerableUnit& Scanning(const Vec3Ref& position) {
    return scene.Unit(position, [](SteerableUnit& u) { u.AddSteeringScanner(std::make_unique<SteeringScanner>()); });
  }

  // Starts a component for `me` without letting it steer, so that a test can ask it directly.
  template <class T, class... Args>
  T& Attach(Args&&... args) {
    // The component needs its unit data before Awake and Start, which are called here by hand in
    // that order.
    T& component = me.AddCommonComponent(std::make_unique<T>(std::forward<Args>(args)...));
    component._unitData = &me.UnitData();
    component.Awake();
    component.Start();
    return component;
  }

  V Ask(SteeringComponent& component) {
    // Neighbours may have been added or moved since the last frame, and the scanner would
    // otherwise still search the old tree.
    me.Scanner()->ExecuteUpdateKdTree();
    input.currentPlanarVelocity = me.velocity();
    return scene.Ask(component, input);
  }

  // One blocked cell, from 20 to 21 on both axes. The scene has to be declared before me and
  // input, which are made from it.
  UnitScene scene{{RectangleXZ(20, 20, 1, 1)}};
  SteerableUnit& me = Scanning(Point(10, 10));
  SteeringInput input = scene.InputFor(me);
};

TEST_F(BehaviourTest, ScannerListsNeighboursNearestFirstEverySeventhFrame) {
  auto& far = Scanning(Point(15, 10));
  auto& near = Scanning(Point(10, 8));
  // At distance 8 this unit is outside the scan, unlike those at 2 and 5.
  Scanning(Point(18, 10));
  scene.Run(6);
  EXPECT_THAT(me.Scanner()->units(), ElementsAre());
  scene.Run();
  EXPECT_THAT(me.Scanner()->units(), ElementsAre(&near.UnitData(), &far.UnitData()));
}

TEST_F(BehaviourTest, ArrivalSlowsLinearlyOrLogarithmicallyAndThenStopsDead) {
  auto& arrival = Attach<SteerForSeekComponent>();
  arrival.autoCalculateSlowingDistance = false;
  arrival.slowingDistance = 9;
  arrival.arrivalDistance = 1;
  input.deltaTime = 1;
  // The target is 4 away, less the arrival distance 1 leaves 3 of the 9 units of slowing: a third
  // of the top speed 3 is 1. With a time step of 1 and a unit at rest, the acceleration equals
  // that speed.
  EXPECT_THAT(arrival.Arrive({14, 0, 10}, input), IsNear(V(1, 0, 0), 1e-6));
  arrival.slowingAlgorithm = SlowingAlgorithm::Logarithmic;
  // The same third gives log10(9 / 3 + 1) = log10(4) = 0.60206 of the top speed.
  EXPECT_THAT(arrival.Arrive({14, 0, 10}, input), IsNear(V(Fx(3 * 0.60206), 0, 0), 1e-5));
  // Close in, the unit still moves at its minimum speed.
  EXPECT_THAT(arrival.Arrive({Fx(11.15), 0, 10}, input), IsNear(V(Fx(0.2), 0, 0), 1e-5));

  input.currentPlanarVelocity = {50, 0, 0};
  // Slowing from 50 would call for about -48, but the deceleration limit holds it to -30.
  EXPECT_THAT(arrival.Arrive({14, 0, 10}, input), IsNear(V(-30, 0, 0), 1e-5));
  // On arrival the limit no longer applies and the whole velocity is cancelled. A distance of 1.1
  // already counts as arrived, though arrivalDistance is 1.
  EXPECT_EQ(arrival.Arrive({Fx(11.1), 0, 10}, input), V(-50, 0, 0));
  EXPECT_TRUE(arrival.hasArrived);
}

TEST_F(BehaviourTest, SeekAndFleeNoticeTargetsWithinTheirRadius) {
  auto& seek = Attach<SteerForSeekComponent>();
  auto& flee = Attach<SteerForFleeComponent>();
  seek.target = flee.target = &scene.Unit(Point(20, 10)).UnitData();
  EXPECT_EQ(Ask(seek), kNoOutput);
  EXPECT_EQ(Ask(flee), kNoOutput);
  // Zero lifts the limit on seeking; the default radius does not reach the target 10 units away.
  seek.awarenessRadius = 0;
  flee.awarenessRadius = 11;
  EXPECT_THAT(Ask(seek), IsNear(V(20, 0, 0), 1e-5));
  EXPECT_THAT(Ask(flee), IsNear(V(-20, 0, 0), 1e-5));
  seek.Stop();
  EXPECT_EQ(Ask(seek), kNoOutput);
}

TEST_F(BehaviourTest, SeparationMovesTheFasterAndLessDeterminedUnit) {
  auto& separation = Attach<SteerForSeparationComponent>(*me.Scanner());
  EXPECT_EQ(Ask(separation), kNoOutput);
  auto& other = Scanning(Point(10.5, 10));
  EXPECT_THAT(Ask(separation), IsNear(V(-20, 0, 0), 1e-5));
  // A unit still on its way gives up only half as much as one that has arrived.
  me.UnitData().hasArrivedAtDestination = false;
  EXPECT_THAT(Ask(separation), IsNear(V(-10, 0, 0), 1e-5));

  // Now the neighbour is the faster one, so it is the one left to move.
  other.ForceSetVelocity(V::right);
  EXPECT_EQ(Ask(separation), kNoOutput);
  other.ForceSetVelocity(V::zero);
  me.UnitData().SetDetermination(2);
  EXPECT_EQ(Ask(separation), kNoOutput);
  // Makes both equally determined again, so that only the mask can silence the output: attribute 4
  // is one of the bits in 6.
  other.UnitData().SetDetermination(2);
  other.UnitProperties().SetAttributes(4);
  separation.ignoredUnits = 6;
  EXPECT_EQ(Ask(separation), kNoOutput);
}

TEST_F(BehaviourTest, SeparationCanBeDisabledBesideBlockedCells) {
  auto& separation = Attach<SteerForSeparationComponent>(*me.Scanner());
  // This spot touches the blocked cell at its corner, and the neighbour on the left pushes the
  // unit towards it.
  me.UnitData().SetPosition(Point(19.5, 19.5));
  Scanning(Point(19, 19.5));
  EXPECT_NE(Ask(separation), kNoOutput);
  separation.blockedNeighboursBehaviour = SteerForSeparationComponent::SeparationMode::Disable;
  EXPECT_EQ(Ask(separation), kNoOutput);
}

TEST_F(BehaviourTest, PushYieldsToTheHeavierNeighbour) {
  auto& push = Attach<SteerForPushComponent>(*me.Scanner());
  Scanning(Point(10.8, 10));
  Scanning(Point(10, 10.8)).UnitProperties().mass = Fx(4.0 / 3);
  Scanning(Point(9, 10));  // Just out of reach.
  // The two pushes stand at 12 to 16, as the masses 1 and 4/3 do, and together have the length 20.
  EXPECT_THAT(Ask(push), IsNear(V(-12, 0, -16), 1e-3));
}

TEST_F(BehaviourTest, AvoidanceStepsAsideFromAHeadOnCollision) {
  auto& avoidance = Attach<SteerForUnitAvoidanceComponent>(*me.Scanner());
  input.maxDeceleration = 1000;
  me.ForceSetVelocity({0, 0, 2});
  Scanning(Point(10, 8));  // Behind, and so out of view.
  // They close at 4 a second from 5 apart and touch within 1.1: (5 - 1.1) / 4 = 0.975 and (5 +
  // 1.1) / 4 = 1.525.
  Scanning(Point(10, 15)).ForceSetVelocity({0, 0, -2});
  // Contact lasts from 0.975 s to 1.525 s; a quarter into it the unit has walked 2.225.
  const V expected(Fx(-0.55 * 2 / 2.225 / 0.033), 0, 0);
  EXPECT_THAT(Ask(avoidance), IsNear(expected, 1e-3));

  Scanning(Point(13, 11));  // Nearer and harmless, but the only one that counts.
  EXPECT_EQ(Ask(avoidance), kNoOutput);
  // With all neighbours counted, the harmless one adds nothing and the head-on one shows again.
  avoidance.accumulateAvoidVectors = true;
  EXPECT_THAT(Ask(avoidance), IsNear(expected, 1e-3));
}

TEST_F(BehaviourTest, AvoidanceLetsAnOverlappingNeighbourThatKeepsPaceBe) {
  auto& avoidance = Attach<SteerForUnitAvoidanceComponent>(*me.Scanner());
  me.ForceSetVelocity({0, 0, 2});
  auto& neighbour = Scanning(Point(10, 10.3));
  // Gaining a few hundredths of a millimetre a second, it gives a forecast contact 8 to 25 hours ahead, when the unit
  // has walked 58 to 177 km: the push, 0.55 times the speed over that way, is far below the least that counts.
  // Squared in 64 bits, those ways wrap to negative numbers.
  for (const uint64_t gain : {65560, 114748, 200827}) {
    // Raw counts in units of 2^-32, so 65560 is a gain of about 0.000015 a second.
    neighbour.ForceSetVelocity({0, 0, 2 + Raw(gain)});
    EXPECT_EQ(Ask(avoidance), kNoOutput) << gain;
  }
}

TEST_F(BehaviourTest, ContainmentSamplesTheGridWhenNoHeightMapIsRegistered) {
  auto& containment = Attach<SteerForContainmentComponent>();
  scene.Run();
  EXPECT_EQ(Ask(containment), kNoOutput);
  me.UnitData().SetPosition(Point(0.7, 10));
  EXPECT_EQ(Ask(containment), V(20, 0, 0));
  me.UnitData().SetPosition(Point(0.7, 39.3));
  // Near two edges the pushes share the length 20, so each axis gets 20 / sqrt(2) = 14.142.
  EXPECT_THAT(Ask(containment), IsNear(V(Fx(14.142), 0, Fx(-14.142)), 1e-3));
}

TEST_F(BehaviourTest, BlockedCellsRepelFromBesideAndFromWithin) {
  auto& repulsion = Attach<SteerForBlockedCellRepulsionComponent>();
  scene.Run();
  // Half a unit from the cell's side the unit is pushed away, at three quarters it is left alone,
  // and inside it leaves through the nearest side, here z 21.
  const std::pair<Vec3Ref, V> cases[] = {
      {Point(19.5, 20.5), {-200, 0, 0}}, {Point(19.25, 20.5), kNoOutput}, {Point(20.5, 20.75), {0, 0, 200}}};
  for (const auto& [position, expected] : cases) {
    me.UnitData().SetPosition(position);
    EXPECT_EQ(Ask(repulsion), expected);
  }
}

TEST_F(BehaviourTest, UnitFleesABlockedCellUntilItIsWhollyInsideAFreeOne) {
  auto& flee = Attach<FleeObstacleComponent>();
  me.UnitProperties().radius = Fx(0.25);
  // The order matters because the component remembers that it is fleeing. At 21.1 the edge is at
  // 20.85, still over the blocked cell: ignored before the unit has been inside, but not
  // afterwards. At 21.4 the edge is at 21.15 and the flight ends.
  const std::pair<double, V> steps[] = {{21.1, kNoOutput}, {20.8, {20, 0, 0}}, {21.1, {20, 0, 0}}, {21.4, kNoOutput}};
  for (const auto& [x, expected] : steps) {
    me.UnitData().SetPosition(Point(x, 20.5));
    EXPECT_THAT(Ask(flee), IsNear(expected, 1e-5)) << x;
  }
}

TEST_F(BehaviourTest, TurnSlowsAsTheTargetComesIntoLine) {
  auto& look = Attach<SteerToLookAt>();
  input.deltaTime = 1;
  input.currentAngularSpeed = 1;
  // The cosine to the target, and the acceleration to the angular speed that it calls for.
  const std::pair<double, double> cases[] = {{0, 5}, {0.9, 2}, {0.999, 0}, {1, -1}};
  for (const auto& [cosine, expected] : cases) {
    EXPECT_NEAR(look.GetAngularAcceleration({0, 0, Fx(cosine)}, input).AsDouble(), expected, 1e-4) << cosine;
  }
  look.slowingAlgorithm = SlowingAlgorithm::Logarithmic;
  // Half the slowing range gives log10(9 / 2 + 1) = log10(5.5) = 0.740363.
  EXPECT_NEAR(look.GetAngularAcceleration({0, 0, Fx(0.9)}, input).AsDouble(), 6 * 0.740363 - 1, 1e-4);

  // Too slow to turn by its velocity, a unit brakes its turn and asks for no direction.
  OrientationOutput output;
  Attach<SteerToAlignWithVelocity>().GetOrientation(input, output);
  EXPECT_EQ(output.desiredAngularAcceleration(), -1);
  EXPECT_EQ(output.desiredOrientation(), V::zero);
}

TEST_F(BehaviourTest, UnitsEndUpFacingTheirLookAtPointOrTheirModelUnit) {
  auto& unit = scene.Unit(Point(5, 5), [](SteerableUnit& u) {
    u.AddOrientationComponent(std::make_unique<SteerToLookAt>(), 1);
    u.AddOrientationComponent(std::make_unique<SteerToAlignWithModelUnit>(), 0);
  });
  unit.UnitData().lookAt = {9, 0, 5};
  scene.Run(60);
  // The point lies along positive x from (5, 5), which is a facing of 90 degrees.
  EXPECT_NEAR(unit.UnitData().facing().AsDouble(), 90, 1.5);

  // Without a valid point the first component has no direction to give, and the model unit's
  // facing takes over.
  unit.UnitData().lookAt = V::InvalidValue;
  const auto group = scene.Group({&unit});
  unit.UnitData().transientGroup = group;
  group->modelUnit()->modelTargetFacing = 200;
  scene.Run(60);
  EXPECT_NEAR(unit.UnitData().facing().AsDouble(), 200, 10);
}

}  // namespace
}  // namespace Brask
