/*
 * Tests object ids, positions and vision cells in a world of 16 by 16 grid cells, each 10 wide,
 * mostly without running a frame. Moves go through AIMapSvc, which keeps position, grid cell and
 * vision field in step, and the tests read these back. Vision cells are coarser, 80 wide, and are
 * looked up by world position. Misuse is refused with a line in the log, so several tests compare
 * the errors word for word.
 */
#include <tuple>

#include "battle/world/grid/grid_map.h"
#include "battle/world/map/ai_map_svc.h"
#include "battle/world/map/map_vision.h"
#include "tests/support/fixed_values.h"
#include "tests/support/log_capture.h"
#include "tests/support/world/map_scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MapQueryTest : public testing::Test {
 protected:
  // The parameter is a copy that ChangePosition may correct, and returning it shows what a
  // caller's vector would hold afterwards.
  static Fixed64Vector3 Move(AIMapActor& actor, Fixed64Vector3 to) {
    AIMapSvc::ChangePosition(actor, to);
    return to;
  }
  MapVisonField* FieldAt(int32_t x, int32_t z) { return MapVisonFieldSvc::GetVisionField(vision, {x, 0, z}).get(); }

  LogCapture log;
  // 160 by 160 map units.
  MapScene scene{{.sizeX = 16, .sizeZ = 16, .cellSize = 10, .origin = {80, 0, 80}}};
  MapVisionData& vision = *scene.game._mapGridFieldData;
};

TEST_F(MapQueryTest, ObjectsShareOneSequenceOfIds) {
  auto& registry = *scene.game._aiOjbectMgr;
  auto& first = scene.game.CreateMapActor(7);
  EXPECT_EQ(registry.GenNextObjId(), 2);
  EXPECT_EQ(scene.game.CreateMapActor(0).ObjId(), 3);
  EXPECT_EQ(registry.GetObject(1), &first);

  // The actor is registered already, and the second Release below finds it gone. Each logs an
  // error and changes nothing else that is checked here.
  registry.Add(first);
  first.Release(scene.game);
  first.Release(scene.game);

  EXPECT_FALSE(registry.GetObject(1));
  EXPECT_THAT(log.Errors(),
              ElementsAre("AIObjectMgr.Add id 1 type 7 already in map", "AIObjectMgr.Remove id 1 type 7 not in map"));
}

TEST_F(MapQueryTest, AnActorInTheMapIsClampedAndSoIsTheCallersVector) {
  auto& actor = scene.Actor({.position = {5, 0, 5}});
  // 0x19999999 is a tenth in raw form, so the upper limit lies just inside the edge: 160 becomes
  // 159.9, which is still in cell 15. The lower limit is 0 itself, so z -3 becomes 0.
  const Fixed64Vector3 corner(160 - Raw(0x19999999), 0, 0);

  EXPECT_EQ(Move(actor, {160, 0, -3}), corner);

  EXPECT_EQ(*actor.WorldPos(), corner);
  EXPECT_EQ(actor._cell, scene.game._gridMap->GetCell(15, 0));
  EXPECT_THAT(FieldAt(0, 0)->actors, IsEmpty());
  EXPECT_THAT(FieldAt(80, 0)->actors, ElementsAre(&actor));
}

TEST_F(MapQueryTest, AnActorOffTheGridStaysOutUntilItIsMovedOnto) {
  auto& actor = scene.Actor({.position = {-5, 0, 5}});
  // A move from one point off the grid to another is ignored, so x stays at -5.
  Move(actor, {200, 0, 5});
  EXPECT_FALSE(actor.IsInMap());
  EXPECT_EQ(actor.GetPosXInt(), -5000);

  Move(actor, {5, 0, 5});
  EXPECT_TRUE(actor.IsInMap());
  EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(MapQueryTest, ReadingsInThousandthsAndWholeDegreesRoundDown) {
  auto& actor = scene.Actor({.position = {5, 0, 5}});
  struct Case {
    double x, z, facing;
    int32_t xInt, zInt, facingInt;
  };
  // -0.0005 is half a thousandth below zero and reads as -1, and -1.9999 reads as -2000. Cutting
  // towards zero would give 0 and -1999.
  const Case cases[] = {
      {-0.0005, 1.9999, 359.9, -1, 1999, 359},
      {2, -3, -0.5, 2000, -3000, -1},
      {-1.9999, 0.0004, 0, -2000, 0, 0},
  };
  for (const Case& c : cases) {
    actor.SetNewPosition({Fx(c.x), 0, Fx(c.z)});
    actor.SetFacing(Fx(c.facing));
    EXPECT_EQ(std::tuple(actor.GetPosXInt(), actor.GetPosZInt(), actor.Facing()),
              std::tuple(c.xInt, c.zInt, c.facingInt))
        << "case " << &c - cases;
  }
}

TEST_F(MapQueryTest, PositionsAreTestedAgainstGridPolygonAndObstacles) {
  // The corners are in thousandths, so the area ends at 10. A point on that edge is still inside.
  const ILMath::Quadrilateral area{{{0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}}};
  EXPECT_TRUE(AIMapSvc::IsValidPos(scene.game, {10, 0, 5}, &area));
  EXPECT_FALSE(AIMapSvc::IsValidPos(scene.game, {11, 0, 5}, &area));
  EXPECT_TRUE(AIMapSvc::IsValidPos(scene.game, {11, 0, 5}, nullptr));
  EXPECT_FALSE(AIMapSvc::IsValidPos(scene.game, {-1, 0, 5}, nullptr));

  auto& actor = scene.Actor({.position = {5, 0, 5}});
  scene.Run();
  EXPECT_FALSE(AIMapSvc::IsWalkalbePos(scene.game, actor, {5, 0, 5}));
  EXPECT_TRUE(AIMapSvc::IsWalkalbePos(scene.game, actor, {15, 0, 5}));
  EXPECT_FALSE(AIMapSvc::IsWalkalbePos(scene.game, actor, {-1, 0, 5}));
}

TEST_F(MapQueryTest, VisionCellsExistFromTheirFirstUse) {
  ASSERT_EQ(vision.XGridNum, 3);
  auto* corner = FieldAt(79, 0);
  auto* middle = FieldAt(80, 80);
  auto* opposite = FieldAt(160, 160);
  // The middle has more places around it, but only the three cells looked up so far exist.
  EXPECT_THAT(MapVisonFieldSvc::GetNeighbors(vision, *middle), ElementsAre(corner, middle, opposite));

  MapVisonFieldSvc::FieldList leave, enter;
  MapVisonFieldSvc::GetLeaveEnterVisionField(vision, *corner, *opposite, leave, enter);
  // The middle cell is a neighbour of both, so it is in neither list.
  EXPECT_THAT(leave, ElementsAre(corner));
  EXPECT_THAT(enter, ElementsAre(opposite));

  // The index is the column plus 3 times the row, so column 4 of row 0 gives 4, just like column 1
  // of row 1. A z of 240 gives 9, past the last index of 8, and logs an error, while x -1 gives
  // null silently.
  EXPECT_EQ(FieldAt(320, 0), middle) << "a column beyond the row spills into the next";
  EXPECT_EQ(FieldAt(-1, 0), nullptr);
  EXPECT_EQ(FieldAt(0, 240), nullptr);
  EXPECT_THAT(log.Errors(), ElementsAre("MapGridSvc.GetGrid pos (0, 0, 240) gridIndex out of range"));
}

TEST_F(MapQueryTest, EnteringTwiceAndLeavingTheWrongCellAreRefused) {
  auto& actor = scene.Actor({.position = {5, 0, 5}});

  MapVisonFieldSvc::ActorEnterVisionField(*FieldAt(0, 0), actor);
  MapVisonFieldSvc::ActorLeaveVisionField(*FieldAt(80, 0), actor);

  EXPECT_THAT(actor._visionField->actors, ElementsAre(&actor));
  EXPECT_THAT(log.Errors(), ElementsAre("MapGridSvc.SoldierEnterVisionField actor 1 name actor already in field",
                                        "MapGridSvc.SoldierLeaveVisionField actor 1 name actor not in field 1"));
}

}  // namespace
}  // namespace Brask
