/*
 * Tests formations, group orders and vector fields, mostly by running a small world frame by
 * frame. The group tests share three units in a row at z 5 and one group that holds them. They
 * give orders, run a number of frames or until an event, and then compare messages and positions.
 * The vector field tests use the same group, and some of them build a field by hand and read its
 * cells directly.
 */
#include "battle/world/grid/grid_map.h"
#include "battle/world/group/formation.h"
#include "battle/world/group/grouping.h"
#include "battle/world/group/vector_field.h"
#include "core/base/error.h"
#include "tests/support/fixed_values.h"
#include "tests/support/log_capture.h"
#include "tests/support/world/unit_scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using Event = UnitScene::Event;
using V = Fixed64Vector3;

TEST(FormationTest, Offsets) {
  const Fixed64 spacing = Fx(1.5);
  FormationLine line(spacing);
  FormationRow row(spacing);
  FormationWing wing(spacing);
  FormationGrid grid(3, 3, spacing, spacing);
  FormationGrid degenerate(0, -1, 1, 2);
  FormationEllipsoid circle(Fixed64::Pi);
  FormationSpiral spiral(Fixed64::Pi);
  struct Case {
    IFormation& formation;
    int32_t count, index;
    double x, z;
  };
  // With spacing 1.5 and four units, the row's x is (index - 1.5) * 1.5, so index 0 stands at
  // -2.25, while the line's z is (index - 2) * 1.5, so index 0 stands at -3. Four units at a
  // spacing of Pi make a circumference of 4 Pi, so the circle's radius is 2.
  const Case cases[] = {
      {line, 4, 0, 0, -3},    {line, 4, 3, 0, 1.5},     {row, 4, 0, -2.25, 0},  {row, 4, 2, 0.75, 0},
      {wing, 4, 0, -3, -1.5}, {wing, 4, 3, 1.5, -0.75}, {grid, 9, 0, -2.25, 3}, {grid, 9, 4, -0.75, 1.5},
      {grid, 9, 8, 0.75, 0},  {grid, 10, 9, -1.5, 0},   {grid, 1, 0, 0, 0},     {degenerate, 4, 0, -2, 1},
      {circle, 4, 1, 0, 2},   {circle, 4, 2, -2, 0},    {spiral, 4, 0, 1, 0},   {spiral, 4, 3, 0, -2.5},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(c.formation.GetFormationPosition(c.count, c.index, nullptr), IsNear(*Point(c.x, c.z), 1e-4))
        << "case " << &c - cases;
  }
}

// A wall from x 12 to 20 at z 20, and a sealed cell at (2.5, 37.5).
class GroupTest : public testing::Test {
 protected:
  UnitScene scene{{RectangleXZ(12, 20, 8, 1), RectangleXZ(1, 36, 3, 1), RectangleXZ(1, 38, 3, 1),
                   RectangleXZ(1, 36, 1, 3), RectangleXZ(3, 36, 1, 3)}};
  // These references point into scene, which must therefore be declared first. The group gets its
  // members out of order, so indexes that run from left to right have to come from their
  // positions.
  SteerableUnit& left = scene.Member(Point(28, 5));
  SteerableUnit& middle = scene.Member(Point(30, 5));
  SteerableUnit& right = scene.Member(Point(32, 5));
  Shared<DefaultSteeringTransientUnitGroup> group = scene.Group({&middle, &right, &left});
};

TEST_F(GroupTest, MarchesInFormationAndAnnouncesArrivalOnce) {
  group->SetFormation(MakeShared<FormationRow>(3));
  EXPECT_EQ(left.UnitData().formationIndex, 0);
  EXPECT_EQ(right.UnitData().formationIndex, 2);
  group->SetupFormationIndices2();
  EXPECT_EQ(middle.UnitData().formationIndex, 1);

  group->MoveTo(Point(30, 30), false);
  scene.Run(400);
  ASSERT_THAT(scene.Events(), ElementsAre(Event::DestinationReached));
  EXPECT_EQ(scene.messages[0].entity, group->modelUnit());
  // Three units at a spacing of 3 stand at -3, 0 and 3 from the destination, hence x 27 and 33.
  EXPECT_THAT(*left.UnitData().position(), IsNear(V(27, 0, 30), 0.7));
  EXPECT_THAT(*right.UnitData().position(), IsNear(V(33, 0, 30), 0.7));
}

TEST_F(GroupTest, DisplacedMemberStandsThreeSecondsBeforeItWalksBack) {
  group->SetFormation(MakeShared<FormationRow>(3));
  group->MoveTo(Point(30, 12), false);
  scene.Run(200);
  // The first wait counts from game time 1, and so is over already.
  for (const bool waits : {false, true}) {
    // The slot is at x 27, so the unit is 4 off. At 33 ms a frame, 85 frames are 2.8 seconds, just
    // short of the wait. The next 80 cover the rest of it and the walk back.
    left.UnitData().SetPosition(Point(23, 12));
    scene.Run(85);
    EXPECT_EQ(left.UnitData().position()->x == 23, waits);
    scene.Run(80);
    EXPECT_THAT(*left.UnitData().position(), IsNear(V(27, 0, 12), 0.7));
  }
}

TEST_F(GroupTest, MembersFollowTheFieldRoundAWallAndThroughWaypoints) {
  group->MoveTo(Point(16, 15), true);
  // The wall spans x 12 to 20 between the two points, so the straight way is closed. This order is
  // queued behind the first, which turns (16, 15) into a waypoint.
  group->MoveTo(Point(16, 28), true);
  EXPECT_EQ(group->finalDestination(), V(16, 0, 28));
  scene.RunUntil(Event::DestinationReached);
  scene.Run(100);
  EXPECT_THAT(scene.Events(), ElementsAre(Event::WaypointReached, Event::DestinationReached));
  for (const UnitFacade* member : group->members()) EXPECT_THAT(*member->position(), IsNear(V(16, 0, 28), 2.7));
}

TEST_F(GroupTest, FailedRequestStopsTheGroupAndReportsWhatWasLeft) {
  // The point lies inside the wall, so the request fails. The waypoint still to come is handed
  // over in the message and cleared from the group.
  group->MoveTo(Point(15.5, 20.5), false);
  group->SetWaypoints({Point(1, 1)});
  scene.Run(5);
  ASSERT_THAT(scene.Events(), ElementsAre(Event::StoppedDestinationBlocked));
  EXPECT_EQ(*scene.messages[0].destination, *Point(15.5, 20.5));
  EXPECT_EQ(scene.messages[0].pendingWaypoints.size(), 1u);
  EXPECT_TRUE(group->currentWaypoints().empty());
}

TEST_F(GroupTest, WaitHoldsEveryoneUntilItsTimeIsUp) {
  group->MoveTo(Point(30, 30), false);
  group->Wait(1);
  // 30 frames are 0.99 seconds, just inside the wait, and five more end it.
  scene.Run(30);
  EXPECT_TRUE(left.IsWaiting());
  EXPECT_EQ(*group->modelUnit()->position(), V(30, 0, 5));
  scene.Run(5);
  EXPECT_GT(left.velocity().z, 0);
}

TEST_F(GroupTest, ReplansAGivenPathThroughItsCallbackWhenTheGridChanges) {
  const auto path = [](double x) { return MakeShared<Path>(std::vector{Point(x, 30)}); };
  group->MoveAlong(path(30), [&](UnitFacade&, const Vec3Ref&, const Shared<Path>&) { return path(35); });
  scene.Run(20);
  EXPECT_EQ(group->finalDestination().x, 30);
  // Marks the grid around the model unit as changed, which makes the group ask the callback for a
  // new path by the next frame.
  scene.game._gridMap->TouchSections(*group->modelUnit()->position());
  scene.Run();
  EXPECT_EQ(group->finalDestination().x, 35);
}

TEST_F(GroupTest, AnOrderTakesMembersFromTheirFormerGroup) {
  group->MoveTo(Point(30, 30), false);
  const Ptr<UnitFacade> model = group->modelUnit();
  const auto plain = MakeShared<DefaultTransientUnitGroup>(group->members());
  plain->MoveAlong(MakeShared<Path>(std::vector{Point(30, 15)}));
  EXPECT_EQ(group->count(), 0);
  EXPECT_FALSE(model->transientGroup);
  scene.Run(150);
  for (const UnitFacade* member : plain->members()) EXPECT_THAT(*member->position(), IsNear(V(30, 0, 15), 0.3));
}

TEST_F(GroupTest, GroupMayBeDroppedWhileItsRequestIsQueued) {
  auto brief = GroupingManager::CreateGroup({&left.UnitData()});
  const std::weak_ptr<TransientGroup> watch = brief.shared();
  brief->MoveTo(Point(5, 5), false);
  brief->Remove(left.UnitData());
  brief.reset();
  // With the member removed and brief reset, watch expires only if the queued request does not own
  // the group. The frames that follow show that the request then passes without an event.
  EXPECT_TRUE(watch.expired());
  scene.Run(3);
  EXPECT_THAT(scene.Events(), ElementsAre());
}

TEST_F(GroupTest, GroupingSortsMembersByTheRegisteredStrategy) {
  Grouping grouping(1);
  SteerExtensions::Add(grouping, {&left.UnitData(), &right.UnitData(), &left.UnitData()});
  EXPECT_EQ(grouping.groupCount(), 1);
  // left was given twice. One Remove leaves only right, so the duplicate was not stored.
  grouping.Remove(left.UnitData());
  EXPECT_THAT(SteerExtensions::All(grouping), ElementsAre(&right.UnitData()));

  GroupingManager::Reset();
  EXPECT_FALSE(GroupingManager::CreateGroup(1));
  EXPECT_THROW(grouping.Add(left.UnitData()), StateError);
}

class VectorFieldTest : public GroupTest {
 protected:
  V Raw(const FunnelVectorField& field, double x, double z) { return field.GetFastMarchedCellAtPos(*Point(x, z)); }
  V Smoothed(const FunnelVectorField& field, int32_t x, int32_t z) {
    return field.GetFieldCellAtPos(*scene.game._gridMap->GetCell(x, z)).direction;
  }
};

TEST_F(VectorFieldTest, DirectsOnlyTheCorridorAndNotTheDestination) {
  FunnelVectorField field(*group, MakeShared<Path>(std::vector{Point(30.5, 5.5), Point(30.5, 30.5)}),
                          {.funnelWidth = 3});
  field.Initialize();
  EXPECT_EQ(Smoothed(field, 30, 30), V::zero);
  // Raw vectors next to the destination are not of unit length: one cell to its right the vector
  // points back with length 10.
  EXPECT_EQ(Raw(field, 31.5, 30.5), V(-10, 0, 0));
  EXPECT_THAT(Raw(field, 30.5, 20.5), IsNear(V::forward, 1e-6));
  EXPECT_THAT(Smoothed(field, 30, 20), IsNear(V::forward, 0.2));
  // The path runs through column 30. Column 34 still has a direction and 35 has none, so the field
  // reaches four columns to this side.
  EXPECT_NE(Smoothed(field, 34, 20), V::zero);
  EXPECT_EQ(Smoothed(field, 35, 20), V::zero);

  LogCapture log;
  field.SetNewPath(MakeShared<Path>());
  EXPECT_THAT(log.Lines(), ElementsAre("Cannot SetNewPath on VectorField, since Path is null or path count is 0"));
}

TEST_F(VectorFieldTest, DropsOneNodeAnUpdateUntilTheFinalApproach) {
  const auto path = MakeShared<Path>(std::vector{Point(1, 1), Point(2, 2), Point(30, 5), Point(30, 9), Point(30, 30)});
  FunnelVectorField field(*group, path, {});
  field.Initialize();
  // The model unit stands at (30, 5), on the third node, but one update gets no further than (2,
  // 2).
  field.ExecuteUpdate(0);
  EXPECT_EQ(*field.nextNodePosition(), V(2, 0, 2));
  group->modelUnit()->SetPosition(Point(30, 29));
  field.ExecuteUpdate(0);
  // Near the end the nodes in between go in a single update. The field shortens the caller's own
  // path object, so the count can be read here.
  EXPECT_EQ(path->count(), 1);
  EXPECT_TRUE(field.isOnFinalApproach());
}

TEST_F(VectorFieldTest, StragglerOutsideTheFieldRejoinsByASoloPath) {
  left.UnitData().SetPosition(Point(2, 30));
  group->MoveTo(Point(36, 30), false);
  scene.Run(15);
  EXPECT_TRUE(left.UnitData().currentPath());
  scene.Run(600);
  EXPECT_THAT(*left.UnitData().position(), IsNear(V(36, 0, 30), 2.7));
}

TEST_F(VectorFieldTest, MemberWithoutASoloPathIsNotFrozen) {
  left.UnitData().SetPosition(Point(2.5, 37.5));
  group->MoveTo(Point(36, 30), false);
  scene.Run(30);
  // The sealed cell has no way out, so no solo path can be found. A unit frozen by that failure
  // would ignore the forced velocity.
  left.ForceSetVelocity(V::right);
  scene.Run();
  EXPECT_GT(left.UnitData().position()->x, Fx(2.5));
}

}  // namespace
}  // namespace Brask
