/*
 * Checks the slot geometry of the line-up: positions and creation positions per side, the line a
 * slot belongs to, shifts along the axes, and the slots that a spawn row's monsters get. Slots 1
 * to 3 are the front, 4 to 6 the middle and 7 to 10 the back. The fixture gives the line-up row
 * round numbers, so results can be worked out by hand.
 */
#include "battle/host/setup/line_pos_svc.h"
#include "core/base/error.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using namespace BattleLinePosSvc;
using BattleSide::SideA;
using BattleSide::SideB;
using testing::ElementsAre;
using testing::ElementsAreArray;

class LinePosTest : public BattleTest {
 protected:
  LinePosTest() {
    scene.lineUp.InitACenterX = 0;
    scene.lineUp.InitACenterZ = 5000;
    scene.lineUp.sideBCenterDistance = 10000;
    scene.lineUp.spaceX = 1500;
    scene.lineUp.enterMapOffset = 3000;
  }
};

TEST_F(LinePosTest, SidesAreMirroredInZOnly) {
  const BattleObj& battle = scene.battle();
  // Side A's centre is slot 5 at z 5000, and side B's lies 10000 further on. Slot 1 is 2000 ahead
  // of it on either side, at 7000 and 13000, with the same x. Slot 10 matches what GetCenterBySide
  // returns below.
  const struct {
    int32_t slot;
    LinePos a, b;
  } cases[] = {{1, {-1500, 7000}, {-1500, 13000}},
               {5, {0, 5000}, {0, 15000}},
               {9, {1500, 3000}, {1500, 17000}},
               {10, {0, -1000}, {0, 19000}}};
  for (const auto& c : cases) {
    EXPECT_EQ(*GetLinePos(battle, SideA, c.slot), c.a) << c.slot;
    EXPECT_EQ(*GetLinePos(battle, SideB, c.slot), c.b) << c.slot;
  }
  EXPECT_EQ(*GetCreateLinePos(battle, SideA, 5), (LinePos{0, 2000}));
  EXPECT_EQ(*GetCreateLinePos(battle, SideB, 5), (LinePos{0, 18000}));
  EXPECT_EQ(GetCenterBySide(battle, SideB), (LinePos{0, 19000}));
  EXPECT_EQ(GetCenterBySide(battle, BattleSide::AllEnemy), (LinePos{0, -1000}));
  EXPECT_EQ(OffsetLinePosByCenterPos(GetMainlandLinePosCfg(battle).SideCenterPos, 13), (LinePos{0, 17000}));
}

TEST_F(LinePosTest, AnInvalidSlotHasNoPosition) {
  const BattleObj& battle = scene.battle();
  for (const auto& [side, slot] : {std::pair{SideA, 0}, {SideA, 11}, {3, 5}}) {
    EXPECT_FALSE(GetCreateLinePos(battle, side, slot));
  }
  HeroInfo info{.LineupPos = 11, .PosX = 42};
  SetPosByLineupPosOnCreate(battle, info, SideB);
  EXPECT_EQ(info.PosX, 42);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleLinePos.SetPosByLineupPosOnCreate error pos:2_11"));
  EXPECT_EQ(GetLinePos(battle, SideA, 0, scene.Hero({.x = 1000, .z = 2000})), (LinePos{1000, 2000}));
}

TEST_F(LinePosTest, AMissingRowIsNotCached) {
  BattleObj& battle = scene.battle();
  battle.lineposDesc = nullptr;
  EXPECT_THROW(GetMainlandLinePosCfg(battle), NullError);

  // The failed lookup must leave nothing behind, or this second call would throw again.
  battle.lineposDesc = &scene.lineUp;
  EXPECT_EQ(GetMainlandLinePosCfg(battle).enterMapOffset, 3000);
}

TEST_F(LinePosTest, LinesFollowTheSlot) {
  using enum HeroLineType;
  // Each case adds a monster to herosB, so the indexes below are rows of this table. Two monsters
  // without a line count as being on the same one, while a creature compared with itself does not.
  const std::pair<int32_t, HeroLineType> cases[] = {{0, None},   {-1, Front}, {3, Front}, {4, Middle},
                                                    {6, Middle}, {7, Back},   {10, Back}, {0, None}};
  for (const auto& [slot, line] : cases) EXPECT_EQ(GetHeroLineType(scene.Monster({.slot = slot})), line) << slot;

  const HeroList& all = scene.battle().herosB;
  EXPECT_FALSE(IsFrontLine(*all[1]));
  EXPECT_TRUE(IsSameLine(*all[0], *all[7]));
  EXPECT_FALSE(IsSameLine(*all[2], *all[2]));
  all[5]->SetDead(HeroDieReason::Kill);
  EXPECT_EQ(GetLineHeroNum(all, Back), 1);
}

TEST(LinePosShiftTest, OnlyZDependsOnTheSide) {
  // Direction 1 leads towards the enemy and 2 away, so z flips with the side; 3 and 4 move along
  // x, even for the unknown side 9.
  const struct {
    int32_t side, direction;
    Fixed64Vector3 moved;
  } cases[] = {{SideA, 1, {0, 0, 2}},  {SideB, 1, {0, 0, -2}}, {SideB, 2, {0, 0, 2}},
               {SideB, 3, {-2, 0, 0}}, {9, 4, {2, 0, 0}},      {9, 1, {}},
               {SideA, 5, {}}};
  for (const auto& c : cases) {
    Fixed64Vector3 pos;
    OffsetZByPointToCenter(c.side, 2, pos, c.direction);
    EXPECT_EQ(pos, c.moved) << c.side << " " << c.direction;
  }
}

TEST(SpawnSlotTest, TwoOfALineStandAtItsEndsAndOneInItsMiddle) {
  // The ids are read in pairs, one pair per line: {7, 7} takes the ends 1 and 3, {0, 7} the middle
  // slot 5 and {7, -1} slot 8. Both 0 and -1 mean empty.
  EXPECT_THAT(ConvertSpawnMonsterLinePosIndex({.monster_id = {7, 7, 0, 7, 7, -1}}), ElementsAre(1, 3, 5, 8));
  EXPECT_THAT(ConvertSpawnMonsterLinePosIndex({.monster_id = {0, 7, 0, 0, 7, 7}}), ElementsAre(2, 7, 9));
}

}  // namespace
}  // namespace Brask
