/*
 * Pins the map geometry and the boss space rules at their borders, mostly by pairing a value that
 * just touches with one slightly beyond. The geometry tests call the functions directly. The
 * others mark one creature with a buff and open a space tied to that buff, which splits creatures
 * into insiders and outsiders for the position, move and selection checks.
 */
#include "battle/host/rules/battle_map_svc.h"
#include "core/math/game_utils.h"
#include "tests/support/battle/scene.h"
#include "tests/support/fixed_values.h"

namespace Brask {
namespace {

using namespace BattleMapSvc;

Fixed64Vector3 Pos(int32_t x, int32_t z) { return GameUtils::IntFloatToFixedPos(x, z); }

TEST(MapGeometryTest, ShapesThatJustTouchCount) {
  EXPECT_EQ(GetDistance(0, 0, 3000, 4000), 5000);
  // The span is 120000 and its square does not fit in 32 bits, so the result must be wider than
  // the coordinates.
  EXPECT_EQ(GetDistanceSqr(-60000, 0, 60000, 0), 14'400'000'000);

  // The first circle has to lie wholly within the second: distance 5000 plus radius 1000 is
  // exactly 6000, while radius 1001 sticks out.
  EXPECT_TRUE(CirclePositionalRelation(0, 0, 1000, 3000, 4000, 6000));
  EXPECT_FALSE(CirclePositionalRelation(0, 0, 1001, 3000, 4000, 6000));

  // Here overlap is enough. At 1500 the circle reaches out to 2000, the inner edge, and at 3500 it
  // reaches back to 3000, the outer edge.
  for (const auto& [x, inside] : {std::pair{1499, false}, {1500, true}, {3500, true}, {3501, false}}) {
    EXPECT_EQ(IsCircleInRing(x, 0, 500, 0, 0, 2000, 3000), inside) << x;
  }

  // Half sizes of 500 and 2000 put a corner at (500, 2000), which is 300 and 400 from the circle's
  // centre and so exactly its radius of 500 away.
  EXPECT_TRUE(RectangleCircleIntersection(0, 0, 1001, 4000, 800, 2400, 500));
  EXPECT_FALSE(RectangleCircleIntersection(0, 0, 1001, 4000, 801, 2400, 500));
  EXPECT_TRUE(RectangleCircleIntersection(0, 0, 0, 0, 50000, 0, 500)) << "the square wraps";
}

TEST(MapGeometryTest, ACircleBeyondAnEndMissesTheSegment) {
  const Fixed64Vector3 a{0, 0, 0};
  const Fixed64Vector3 b{4, 0, 0};
  EXPECT_TRUE(CircleAtABLine({4, 0, 1}, 1, a, b));
  EXPECT_FALSE(CircleAtABLine({2, 0, 2}, 1, a, b));
  // The circle covers point a, but its centre lies before the start of the segment, and that alone
  // makes it a miss.
  EXPECT_FALSE(CircleAtABLine({-1, 0, 0}, 5, a, b));
  EXPECT_FALSE(CircleAtABLine(a, 5, a, a));
}

class BattleMapTest : public BattleTest {
 protected:
  static constexpr int32_t kMark = 7;

  BattleMapTest() { scene.Buff(boss, {.id = kMark}); }

  void Open(int32_t areaType, int32_t type = 0) {
    scene.battle().booSpace = {.bOpen = true,
                               .buffId = kMark,
                               .centerX = 6000,
                               .centerZ = 10000,
                               .radius = 4000,
                               .length = 4000,
                               .areaType = areaType,
                               .limitLevel = 1,
                               .type = type};
  }

  static bool BlocksMove(BattleHero& hero, int32_t z) {
    return BossSpacelogic(hero, nullptr, Pos(6000, z), BossSpaceLogic::Move);
  }
  static bool BlocksSelection(BattleHero& hero, BattleHero& target) {
    return BossSpacelogic(hero, &target, {}, BossSpaceLogic::Select);
  }

  BattleHero& boss = scene.Monster();
  BattleHero& outsider = scene.Hero();
};

TEST_F(BattleMapTest, ARetreatShortensByHalfUnitsUntilItIsOnTheMap) {
  const auto retreat = [&](int32_t z) { return GetPosAlongLine(scene.battle(), Pos(5000, 9000), Pos(5000, z), 1200); };

  // The point is pushed 1200 past the target: 2000 - 1200 = 800. From 500 that gives -700, then
  // -200 with 700 left, then 300 with 200 left. From 125 even 200 is too far, so the target itself
  // is returned.
  EXPECT_THAT(retreat(2000), IsNear(Pos(5000, 800), 1e-6));
  EXPECT_THAT(retreat(500), IsNear(Pos(5000, 300), 1e-6));
  EXPECT_EQ(retreat(125), Pos(5000, 125));
}

TEST_F(BattleMapTest, TheCircleKeepsInsidersInAndOutsidersOut) {
  auto& minion = scene.Summon(boss);
  auto& minionsMinion = scene.Summon(minion);
  EXPECT_TRUE(IsValidPos(outsider, Pos(6000, 10000)));
  EXPECT_FALSE(IsInBossSpace(boss));

  Open(0);
  EXPECT_TRUE(IsInBossSpace(minion));
  // IsInBossSpace accepts the bearer's direct summon but not a summon of that summon, whereas
  // IsValidPos below still holds the latter to the insiders' rule.
  EXPECT_FALSE(IsInBossSpace(minionsMinion));
  for (const int32_t z : {13875, 14000, 14125}) {
    EXPECT_EQ(IsValidPos(minionsMinion, Pos(6000, z)), z <= 14000) << z;
    EXPECT_EQ(IsValidPos(outsider, Pos(6000, z)), z >= 14000) << z;
  }
}

TEST_F(BattleMapTest, NobodyMayStandInTheBand) {
  Open(1);
  for (BattleHero* hero : {&boss, &outsider}) {
    // The band spans half of the length to either side of centerZ, 8000 to 12000 at any x, and its
    // edge belongs to it.
    EXPECT_FALSE(CheckBossSpacePosVaild(*hero, Pos(0, 12000)));
    EXPECT_TRUE(CheckBossSpacePosVaild(*hero, Pos(0, 12125)));
    EXPECT_TRUE(CheckBossSpacePosVaild(*hero, Pos(0, 7875)));
  }
}

TEST_F(BattleMapTest, TheTypeDecidesWhatTheBorderBlocks) {
  auto& friendOutside = scene.Monster();

  Open(0, 0);
  EXPECT_TRUE(BlocksSelection(outsider, boss));
  EXPECT_FALSE(BlocksSelection(outsider, friendOutside));
  EXPECT_FALSE(BlocksSelection(friendOutside, boss));
  EXPECT_FALSE(BlocksMove(boss, 13500));
  // A move is stopped short of the radius: the border is at 14000, yet 13625 is already refused.
  EXPECT_TRUE(BlocksMove(boss, 13625));
  EXPECT_FALSE(BlocksMove(outsider, 10000));

  Open(0, 1);
  EXPECT_FALSE(BlocksSelection(outsider, boss));
  EXPECT_FALSE(BlocksMove(boss, 30000));
  EXPECT_TRUE(BlocksMove(outsider, 30000));
}

}  // namespace
}  // namespace Brask
