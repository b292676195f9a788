/*
 * Checks the searches that find a standing place around a target, around a point or along a
 * direction, and what they give back when there is none. Body blocks spots with monsters of a
 * chosen radius, and a repeated search then shows which spot comes next. Facings run clockwise,
 * with 0 along +z and 90 along +x. Some searches return the very position object they were given
 * when they find no room, so a caller that writes to the result would move the original;
 * SharesWith tests for that.
 */
#include "battle/ai/move/position_search.h"

#include "battle/ai/move/noise_util.h"
#include "tests/battle/ai/ai_scene.h"

namespace Brask {
namespace {

using namespace AIHeroMoveSvc;

class PositionSearchTest : public AITest {
 protected:
  BattleHero& Body(int32_t x, int32_t z, int32_t radius) { return scene.Monster({.x = x, .z = z, .radius = radius}); }

  BattleHero& hero = scene.Hero({.x = 7000, .z = 5000});
  BattleObj& battle = scene.battle();
};

// At size 2 each index adds 754.9 and 569.8, wrapped into -1000 to 1000. Index 2 gives 1509 - 2000
// = -491 and 1139 - 2000 = -861. The height is left alone.
TEST(NoiseUtilTest, StepsByTheInversePowersOfThePlasticNumber) {
  for (const auto& [index, x, z] : {std::tuple{0, 0, 0}, {1, 754, 569}, {2, -491, -861}}) {
    const Vec3Ref pos(0, 7, 0);
    NoiseUtil::GetPosNoise(*pos, index, 2);
    EXPECT_THAT(pos, IsAt(x, z));
    EXPECT_EQ(pos->y, 7);
  }
}

// The first choice lies 1200 straight beyond the target. With that blocked, the search tries 45
// degrees to the right, 848 on both axes, and then the same to the left. The variant that ignores
// blocks still returns the first choice.
TEST_F(PositionSearchTest, FansSwingRightThenLeftThenMoveOut) {
  auto& target = Enemy(7000, 15000);
  EXPECT_THAT(CalcValidPosAroundTarget(hero, target, 0), IsAt(7000, 16200));
  Body(7000, 16250, 125);
  EXPECT_THAT(CalcValidPosAroundTarget(hero, target, 0), IsAt(7848, 15848));
  Body(7875, 15875, 125);
  EXPECT_THAT(CalcValidPosAroundTarget(hero, target, 0), IsAt(6151, 15848));
  EXPECT_THAT(CalcValidPosAroundIgnoreNoBlock(hero, target, 0), IsAt(7000, 16200));

  const Vec3Ref center = Point(7000, 15000);
  EXPECT_THAT(CalcValidPosAround(battle, center, 250, 180), IsAt(7000, 13750));
  // This variant looks behind the given facing: 90 becomes 270, which is 1250 along -x.
  EXPECT_THAT(CalcValidPosAround180(battle, center, 250, 90), IsAt(5750, 15000));

  // A body this large leaves no room at any tried distance.
  Body(7000, 15000, 6000);
  EXPECT_TRUE(CalcValidPosAround(battle, center, 250, 0).SharesWith(center));
  EXPECT_TRUE(CalcValidPosAroundTarget(hero, target, 0).SharesWith(target.MapActor->WorldPos()));
}

TEST_F(PositionSearchTest, RingsFindRoomOrGiveUp) {
  const Vec3Ref pos = Point(7000, 5000);
  EXPECT_TRUE(TransToCanStandPos(battle, 750, *pos, 0));
  EXPECT_THAT(pos, IsAt(7000, 6500));

  // The hero already has room here, so false means that no move was needed; below, the same result
  // from TransToCanStandPos means that no room was found and the position was kept.
  EXPECT_FALSE(ForceMoveToCanStandPos(hero));
  auto& body = Body(7000, 5000, 625);
  EXPECT_TRUE(ForceMoveToCanStandPos(hero));
  EXPECT_THAT(hero, IsAt(7000, 6000));

  body.ModelRadius = 20000;
  EXPECT_FALSE(TransToCanStandPos(battle, 500, *pos, -45));
  EXPECT_THAT(pos, IsAt(7000, 6500));
}

// The room is on the first ring, 500 out. A step of 0 acts as 45 degrees, giving 354 on both axes;
// -45 goes round to the left, and 90 goes straight to the right.
TEST_F(PositionSearchTest, RingStepsByItsConfiguredAngleEvenBackwards) {
  Body(7000, 15500, 200);  // Blocks the angle 0 of the first ring.
  for (const auto& [step, x, z] : {std::tuple{0, 7354, 15354}, {-45, 6646, 15354}, {90, 7500, 15000}}) {
    const Vec3Ref pos = Point(7000, 15000);
    EXPECT_TRUE(TransToCanStandPos(battle, 100, *pos, step)) << step;
    EXPECT_THAT(pos, IsAt(x, z)) << step;
  }
}

// With the target given the landing is 1000 before it, without it 1200 before the point. When the
// target is just 1500 away, the hero's own place is returned.
TEST_F(PositionSearchTest, JumpLandsOnTheNearSideOfABlockedPoint) {
  auto& target = Enemy(7000, 15000);
  EXPECT_THAT(SelectJumpValidPos(hero, &target, Point(7000, 15000)), IsAt(7000, 14000));
  EXPECT_THAT(SelectJumpValidPos(hero, nullptr, Point(7000, 15000)), IsAt(7000, 13800));

  scene.Place(target, 7000, 6500);
  EXPECT_THAT(SelectJumpValidPos(hero, &target, Point(7000, 6500)), IsAt(7000, 5000));
}

// The place is 1200 from the caster on the line to the target. A negative angle leaves the target
// where it is. With the line blocked, the result is still 1200 out but turned 20 degrees: 1127
// along x and 410 along z.
TEST_F(PositionSearchTest, PullFindsRoomBeforeTheCaster) {
  auto& target = Enemy(12000, 5000);
  EXPECT_THAT(CalcValidPosForwardCasterToTarget(hero, target, 30), IsAt(8200, 5000));
  EXPECT_THAT(CalcValidPosForwardCasterToTarget(hero, target, -10), IsAt(12000, 5000));
  Body(8250, 4750, 125);
  EXPECT_THAT(CalcValidPosForwardCasterToTarget(hero, target, 30), IsAt(8127, 5410));
}

// Knocked back by 6050 from z 5000 the hero would land at -1050, and 2000 along the facing of 180
// from z 1000 would be -1000. Both results stay on the map, the second by turning to the side.
TEST_F(PositionSearchTest, SearchesAlongADirectionStayOnTheMap) {
  EXPECT_THAT(CalcValidKnockBackTargetPos(hero, Fixed64Vector3::back, 6050), IsAt(7000, 150));
  EXPECT_THAT(CalcBehindTargetFister(battle, Point(7000, 1000), 180, 2000), IsAt(5000, 1000));
  Enemy(7000, 9000);
  EXPECT_THAT(CalcValidFlyJumpTargetPos(hero, Fixed64Vector3::forward, 4000), IsAt(7000, 7800));
}

TEST_F(PositionSearchTest, ForwardPriorityStartsOnTheNearSide) {
  const auto directions = CalDirListSortByCos(Fixed64Vector3::forward, true);
  EXPECT_THAT(&directions.front(), IsAt(0, -1000));
  EXPECT_THAT(&directions[1], IsAt(707, -707));
  EXPECT_THAT(&directions.back(), IsAt(0, 1000));

  const Fixed64Vector3 pos = *Point(7000, 15000);
  EXPECT_THAT(CalcValidTargetPos(hero, pos, true, 1000), IsAt(7000, 13800));
  Enemy(7000, 15000);
  // Without the forward priority the far side comes first, at 500 + 750 = 1250 beyond the point.
  EXPECT_THAT(CalcValidTargetPos(battle, Point(7000, 5000), pos, 500, false, 750), IsAt(7000, 16250));
}

// Turns of 45 degrees clockwise from the way ahead; turns on either side of it tie, and the earlier turn comes first.
TEST_F(PositionSearchTest, EqualKeysKeepTheOrderOfTheTurns) {
  using Points = std::vector<std::pair<int32_t, int32_t>>;
  const Points nearFirst = {{0, -1000}, {707, -707}, {-707, -707}, {1000, 0},
                            {-1000, 0}, {707, 707},  {-707, 707},  {0, 1000}};
  // This is not the first list reversed: within each tied pair the right-hand turn, with the
  // positive x, still comes first. A sort that reorders equal keys would break this.
  const Points farFirst = {{0, 1000},  {707, 707},  {-707, 707},  {1000, 0},
                           {-1000, 0}, {707, -707}, {-707, -707}, {0, -1000}};
  for (const auto& [priorityForword, expected] : {std::pair{true, nearFirst}, {false, farFirst}}) {
    const auto directions = CalDirListSortByCos(Fixed64Vector3::forward, priorityForword);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_THAT(&directions[i], IsAt(expected[i].first, expected[i].second)) << priorityForword << " " << i;
    }
  }
}

TEST_F(PositionSearchTest, RandomPointsDrawAsOftenAsRecordedBattlesExpect) {
  const Vec3Ref center = Point(7000, 15000);
  // Reading the count also resets it, so this drops the draws made by the setup. The counts matter
  // because one draw more or less shifts the random results that follow.
  scene.TakeDraws();
  for (const auto& [facing, draws] : {std::pair{-1, 0}, {0, 1}, {90, 1}, {180, 3}, {271, 1}, {360, 0}}) {
    CalcTargetPosBehind(battle, center, facing, 1000);
    EXPECT_EQ(scene.TakeDraws(), draws) << facing;
  }

  // The bounds are 2000, 1500, 1000 and 500, and equal bounds draw nothing.
  const Vec3Ref outside = Point(-20000, 15000);
  EXPECT_TRUE(CalcRandomValidPos(battle, outside, 2000).SharesWith(outside));
  EXPECT_EQ(scene.TakeDraws(), 3 + 16);

  // 1 degree becomes 3/180 of a radian.
  scene.RigNextDraw(360, 1);
  // The angle is 3/180 = 0.01667, so z gains 6000 * 0.01667 = 100. An exact pi would give about
  // 105, outside the matcher's tolerance.
  EXPECT_THAT(GetRandomPointOnCircle(hero, 6.0F), IsAt(12999, 5100));
}

}  // namespace
}  // namespace Brask
