/*
 * Checks where a walking hero is sent, whether a body fits at a point, and when a move order is
 * refused. Destinations are tried in turn, and occupied ground pushes the choice on to the next
 * kind. The tests reuse one hero and shift bodies between calls, so later expectations build on
 * earlier placements.
 */
#include "battle/ai/move/walking.h"

#include "tests/battle/ai/ai_scene.h"

namespace Brask {
namespace {

using namespace AIHeroMoveSvc;

class WalkingTest : public AITest {
 protected:
  BattleHero& hero = Fighter(5000, 10000);
};

TEST_F(WalkingTest, DestinationIsOnTheLineThenOnTheRingThenTheTargetItself) {
  // The stop is 1300 short of a target that blocks, and 800 short of one that does not.
  auto& target = Enemy(5000, 13000);
  EXPECT_THAT(SelectMoveTargetPos(hero, target), IsAt(5000, 11700));

  target.noBlock = true;
  EXPECT_THAT(SelectMoveTargetPos(hero, target), IsAt(5000, 12200));

  // A body off the line's left blocks it, and the ring from 150 degrees on.
  auto& blocker = scene.Hero({.x = 4875, .z = 11625});
  // 866 to the side and 500 short of the target, which is a distance of 1000, the radius of the
  // ring.
  EXPECT_THAT(SelectMoveTargetPos(hero, target), IsAt(5866, 12500));

  blocker.ModelRadius = 4000;
  // The huge body covers the whole ring. The fallback is the target's own position object and not
  // a copy with equal values.
  EXPECT_TRUE(SelectMoveTargetPos(hero, target).SharesWith(target.MapActor->WorldPos()));
}

TEST_F(WalkingTest, StandingCountsOnlyBodiesThatBlock) {
  auto& other = Enemy(5000, 13000);
  const auto canStand = [&](int32_t overlap, bool ignoreNoBlock = true, int32_t ignoreSide = 0) {
    return PosValidCanStand(hero, *Point(5000, 12125), overlap, ignoreNoBlock, ignoreSide);
  };
  // The point is 875 from the other body. An overlap of 125 makes 1000 and is still refused; 126
  // is the first to pass.
  EXPECT_FALSE(canStand(125));
  EXPECT_TRUE(canStand(126));
  EXPECT_TRUE(canStand(0, true, BattleSide::SideB));

  other.noBlock = true;
  EXPECT_TRUE(canStand(0));
  EXPECT_FALSE(canStand(0, false));
  other.isLeave = true;
  EXPECT_TRUE(canStand(0, false));

  // The hero stands on this point himself, and this overload is given no hero to leave out.
  EXPECT_FALSE(PosValidCanStand(scene.battle(), 100, *Point(5000, 10000)));
  EXPECT_FALSE(PosValidCanStand(hero, *Point(-5000, 10000), 0, true, 0));
}

TEST_F(WalkingTest, OrdersAreRefusedSilentlyUnlessOnlyTheTargetIsMissing) {
  SetForceNoMoveTime(hero, 1);
  StartMoveToTarget(hero);
  StartOnlyMove(hero, {.posX = 1000, .posZ = 1000});
  EXPECT_THAT(scene.TakeErrors(), testing::IsEmpty());

  SetForceNoMoveTime(hero, 0);
  StartMoveToTarget(hero);
  EXPECT_THAT(scene.TakeErrors(), testing::ElementsAre(testing::HasSubstr("no target")));
  EXPECT_EQ(hero.aiData._action, HeroActionType::Idle);
}

TEST_F(WalkingTest, ForwardWalkShortensAtTheEdgeAndStopsNearTheEnd) {
  auto& enemy = Enemy(9000, 10000);
  StartMoveToForword(hero);
  EXPECT_THAT(hero.aiData._targetMovePos, IsAt(5000, 13000));

  scene.Place(enemy, 9000, 500);
  scene.Place(hero, 5000, 2500);
  StartMoveToForword(hero);
  // A full walk of 3000 would end at z -500, so it is cut to 2000 and ends at 500.
  EXPECT_THAT(hero.aiData._targetMovePos, IsAt(5000, 500));

  // Needed so that _moving is false beforehand and the last check shows that no new walk began.
  StopMove(hero, true);
  // Just 875 remain to z 500, too little to set off.
  scene.Place(hero, 5000, 1375);
  StartMoveToForword(hero);
  EXPECT_FALSE(hero.aiData._moving);
}

}  // namespace
}  // namespace Brask
