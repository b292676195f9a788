/*
 * Tests a small battle in which units search opponents, walk up, fight, charge, stun and die. The
 * lists in RpgSides hold the units of each side, and the demo updates them as frames pass. Tests
 * either give orders by key and pointer and wait for a state, or create single units and call
 * Update on them directly. The attack ranges are seeded in the fixture, so the measured times are
 * repeatable.
 */
#include "tools/nav_demo/skirmish_demo.h"

#include <tuple>

#include "tests/tools/nav_demo/demo_test.h"

namespace Brask::Examples {
namespace {

class SkirmishDemoTest : public DemoTest {
 protected:
  SkirmishDemoTest() {
    BuildSkirmishDemo();
    demo = Engine::FindComponent<ExampleRpgTest>();
    // The clock seeds the attack ranges; a test fights the same squads every time.
    demo->SeedRanges(1);
    Step(0);
    // Read only after the first frame, when both opponents exist; that frame lasts no time, so the
    // fight has not advanced.
    player = &demo->player();
    enemy = RpgSides::Of(RpgSides::kEnemy).at(0);
  }

  Ptr<ExampleRpgTest> demo;
  Ptr<RpgUnit> player;
  Shared<RpgUnit> enemy;
};

TEST_F(SkirmishDemoTest, TheEnemyWalksUpAndFallsToTenBlows) {
  RunUntil([&] { return enemy->_hp < 100; });
  // The first wait ends at the first loss of health, so the walk is not part of the 13.7 seconds.
  EXPECT_NEAR(RunUntil([&] { return enemy->IsDead(); }), 13.7f, 0.2f);
  EXPECT_THAT(RpgSides::Of(RpgSides::kEnemy), IsEmpty());
  EXPECT_LT(player->_hp, 10'000'000);

  // The shared pointer keeps the unit readable after it has left its side's list, while its object
  // stays for about half a second more.
  EXPECT_NEAR(RunUntil([&] { return !enemy->_go; }), 0.53f, 0.04f);
  EXPECT_EQ(player->_state, RpgUnitState::Idle);
}

TEST_F(SkirmishDemoTest, AUnitBlocksItsCellOnlyWhileItStands) {
  const Vec3 cellCentre(30.5f, 0, 30.5f);
  const auto standAtCentre = [&] {
    SceneObject& object = SceneObject::Create("sentry");
    object.transform().SetPosition(cellCentre);
    const auto sentry = demo->CreateUnit(object, RpgSides::kFriend, 0.5f);
    // The cell is claimed during Update, so without this call there would be nothing to release.
    sentry->Update();
    EXPECT_FALSE(IsWalkable(cellCentre));
    return sentry;
  };
  // Destroying and walking away are two separate ways to free the cell, so each is tried with a
  // new sentry.
  ExampleRpgTest::DestroyUnit(*standAtCentre());
  EXPECT_TRUE(IsWalkable(cellCentre));

  const auto sentry = standAtCentre();
  sentry->ForceMoveToPos({40, 0, 30});
  Run(0.3f);
  sentry->Update();
  EXPECT_TRUE(IsWalkable(cellCentre));
}

TEST_F(SkirmishDemoTest, AChargeStunsIgnoresOrdersAndEndsAfterASecond) {
  TapAt(Key::SecondaryButton, 0, 49);
  // This move order comes during the charge and must have no effect: the player still ends far up
  // along z.
  TapAt(Key::PrimaryButton, 9, 0);
  EXPECT_NEAR(RunUntil([&] { return player->_state != RpgUnitState::Charge; }), 1, 0.07f);
  // The charge is ended by its time and not by its target, so it stops well short of z 49.
  EXPECT_THAT(PlaceOf("player").z, AllOf(Gt(15), Lt(40)));
  EXPECT_EQ(enemy->_state, RpgUnitState::Stun);
  EXPECT_NEAR(RunUntil([&] { return enemy->_state != RpgUnitState::Stun; }), 2.3f, 0.2f);
}

TEST_F(SkirmishDemoTest, AnOpponentThatGetsAwayIsDropped) {
  EXPECT_EQ(enemy->_enemy, player);
  TapAt(Key::PrimaryButton, 0, -45);
  RunUntil([&] { return !enemy->_enemy; });
  // The opponent is let go once the distance reaches 18.
  EXPECT_NEAR(glm::distance(PlaceOf("player"), PlaceOf("enemy")), 18, 0.1f);
  RunUntil([&] { return player->_state == RpgUnitState::Idle; });
  EXPECT_NEAR(PlaceOf("player").z, -45, 0.5f);
}

TEST_F(SkirmishDemoTest, AUnitFightsOnlyWithinItsAttackRange) {
  const auto standing = [&](float x, int32_t side) {
    SceneObject& object = SceneObject::Create("duellist");
    object.transform().SetPosition({x, 0, 30});
    return demo->CreateUnit(object, side, 0.5f);
  };
  // The distance must be smaller than the range: 3.99 with range 4 fights, while exactly 4 still
  // walks.
  const struct {
    float range;
    float distance;
    RpgUnitState state;
  } cases[] = {{1.9f, 1.85f, RpgUnitState::Fighting},
               {1.9f, 1.95f, RpgUnitState::MovingToTarget},
               {4, 3.99f, RpgUnitState::Fighting},
               {4, 4, RpgUnitState::MovingToTarget}};
  float x = -40;
  for (const auto& c : cases) {
    const auto fighter = standing(x, RpgSides::kFriend);
    const auto opponent = standing(x + c.distance, RpgSides::kEnemy);
    fighter->_attackRange = c.range;
    fighter->_enemy = opponent.get();
    // Starting in this state with the opponent already set leaves Update to decide by distance
    // alone.
    fighter->_state = RpgUnitState::MovingToTarget;
    fighter->Update();
    EXPECT_EQ(fighter->_state, c.state) << c.range << " at " << c.distance;
    // Keeps the pairs well apart, so that one does not disturb the next.
    x += 15;
  }
}

TEST_F(SkirmishDemoTest, OfTwoEquallyNearOpponentsTheEarlierIsChosen) {
  auto& enemies = RpgSides::Of(RpgSides::kEnemy);
  for (const float x : {5.5f, 5.0f, -5.0f}) {
    SceneObject& object = SceneObject::Create("other");
    object.transform().SetPosition({x, 0, -5});
    enemies.push_back(demo->CreateUnit(object, RpgSides::kEnemy, 0.5f));
  }
  player->SearchEnemy(false);
  // Index 0 is the enemy from the start, so index 2 is the one at x 5. It ties with x -5 and wins
  // by coming first, while the one at 5.5 loses although it is earlier still.
  EXPECT_EQ(player->_enemy.get(), enemies[2].get());
}

TEST_F(SkirmishDemoTest, SquadsFightUntilNoEnemyIsLeft) {
  TapAt(Key{'1'}, -5, 0);
  TapAt(Key{'1'}, -5, 5);
  TapAt(Key{'2'}, 5, 0);
  // The player and two squads of ten.
  EXPECT_THAT(RpgSides::Of(RpgSides::kFriend), SizeIs(21));
  EXPECT_THAT(Named("foe"), SizeIs(10));
  RunUntil([] { return Named("foe").empty(); });
}

TEST_F(SkirmishDemoTest, SquadsThatWalkInStepAvoidOneAnotherWithoutFault) {
  // Squad members set off from almost one spot at one speed, so some close on one another only after hours.
  for (const auto& [key, x, z] : {std::tuple{'1', 2.43f, 14.28f},
                                  {'1', 0.71f, -7.6f},
                                  {'1', 11.56f, 10.57f},
                                  {'2', 6.07f, -5.51f},
                                  {'2', -8.37f, -17.54f}}) {
    TapAt(Key{key}, x, z);
  }
  // The time to meet is the gap divided by the closing speed: 1 unit at 0.0001 units a second
  // takes 10000 seconds, almost three hours. Such large values must pass through the avoidance
  // without an exception.
  Run(5);
  EXPECT_THAT(TakeLog(Engine::LogLevel::Exception), IsEmpty());
}

}  // namespace
}  // namespace Brask::Examples
