/*
 * Checks where effects send a creature, either by a forced movement that takes time or by a flash
 * that changes the position at once. Forced movements are read from the destination stored in the
 * target's movement data, mostly without running a frame, while swings and flights are ticked by
 * hand. Flashes and transfers are read from the position itself. Movement data outlives a step, so
 * a test that repeats an effect on one creature has to reset it or rely on what is left.
 */
#include "battle/ai/state/movement.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/spell/effect/effect_mgr.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "tests/battle/damage/effect/effect_test.h"

namespace Brask {

// Declared in Brask itself, since inside the unnamed namespace the name would mean a different
// class. No effect type is used for this effect below, so the test reaches it by its class.
class SpellEffectFlyByCircleA;

namespace {

class ForcedMoveTest : public EffectTest {
 protected:
  // Where a fresh use of the row sends `foe`, or (0, 0) for nowhere.
  Point Sends(Type type, const Params& params) {
    // A creature still being moved can be left alone by the next row, and its old destination
    // would then pass for a new one. Both are therefore cleared before the run.
    foe.aiData._action = HeroActionType::Idle;
    foe.aiData._targetMovePos = nullptr;
    Run(type, params);
    // (0, 0) can stand for nowhere because no case in these tests expects that point as a
    // destination.
    return foe.aiData._targetMovePos ? Destination(foe) : Point();
  }
};

TEST_F(ForcedMoveTest, DestinationsByMode) {
  struct Case {
    Type type;
    Params params;
    int32_t x, z;
  };
  // Lies 3000 to the right of the foe. Modes that push away from it send the foe left, as from x
  // 6000 to 4000, and the mode that pulls towards it sends the foe right, to 7000.
  cast->selectPosition = Vector3IntFloat(9000, 0, 15000);
  // The foe starts 5000 from the hero. A pull of 9000 would pass the hero and is stopped 200 short
  // of him, at z 10200. A pull by 4500 that must keep 1000 away ends at 11000 instead of 10500. A
  // pull to a distance of 4750 would gain only 250 and does not start.
  const Case cases[] = {
      {Type::KnockBack, {2000, 300, 0}, 6000, 17000},
      {Type::KnockBack, {2000, 300, 3}, 4000, 15000},
      {Type::KnockBack, {6000, 300, 1, 1}, 6000, 16000},
      {Type::KnockBack, {4000, 300, 0, 1}, 0, 0},
      {Type::KnockBack, {4000, 300, 0, 2}, 0, 0},
      {Type::KnockFly, {0, 1000}, 5000, 15000},
      {Type::KnockFly, {1, 1000}, 6000, 16000},
      {Type::KnockFly, {3, 1000}, 6000, 14000},
      {Type::KnockFly, {4, 0, 0, -1}, 0, 0},
      {Type::KnockFly, {5, 1000}, 0, 0},
      {Type::ForceMove, {0, 1000}, 7000, 15000},
      {Type::ForceMove, {1, 9000}, 6000, 10200},
      {Type::ForceMove, {2, 9000, 0, 4750}, 0, 0},
      {Type::ForceMoveToCaster, {1500}, 6000, 11500},
      {Type::ForceMoveToCaster, {4750}, 0, 0},
      {Type::ForceMoveToCaster, {2000, 0, 0, 1, 1000}, 6000, 13000},
      {Type::ForceMoveToCaster, {4500, 0, 0, 1, 1000}, 6000, 11000},
      {Type::ForceMoveToCaster, {4000, 0, 0, 1, 1000}, 6000, 15000},
      {Type::ForceMoveToCaster, {1000, 0, 0, 0, 0, 0, 1}, 0, 0},
  };
  for (const auto& [type, params, x, z] : cases) {
    EXPECT_THAT(Sends(type, params), IsAt(x, z)) << ToInt(type) << testing::PrintToString(params);
  }
}

TEST_F(ForcedMoveTest, ASidewaysKnockGoesToTheTargetsSideAtTheRowsSpeed) {
  scene.Place(foe, 7000, 15000);
  EXPECT_THAT(Sends(Type::KnockBack, {2000, 0, 2, 0, 3}), IsAt(9000, 15000));
  // The row gives no duration but a speed of 3 per millisecond, so 2000 / 3 is 666, rounded down.
  EXPECT_EQ(foe.aiData._skillMoveTimeLeft, 666);
}

TEST_F(ForcedMoveTest, TheImmuneStayUnlessTheRowIgnoresIt) {
  HeroStateSvc::AddState(foe, HeroStateID::ImmuneBeControlled);
  for (const Type type : {Type::KnockBack, Type::KnockFly, Type::ForceMove, Type::ForceMoveToCaster}) {
    EXPECT_EQ(Sends(type, {1, 1000, 300}), Point()) << ToInt(type);
  }
  // The last value makes the row ignore the immunity: the same state is still on the foe, yet it
  // is pulled 1000 towards the hero.
  EXPECT_THAT(Sends(Type::ForceMove, {1, 1000, 300, 0, 1}), IsAt(6000, 14000));
}

TEST_F(ForcedMoveTest, AScatterTakesThreeDrawsAndLeavesAMovingTargetAlone) {
  Sends(Type::KnockFly, {2, 1000, 300});
  EXPECT_EQ(scene.TakeDraws(), 3);
  // Run is called directly, without the reset in Sends, so the foe is still in its first scatter.
  // The row returns before it draws.
  Run(Type::KnockFly, {2, 1000, 300});
  EXPECT_EQ(scene.TakeDraws(), 0);
}

TEST_F(ForcedMoveTest, GuardsWeighThreeAgainstABoss) {
  // The effect's row does not name this buff; the effect itself asks for the id 111, so the table
  // needs such an entry.
  AddBuffRow({.id = 111});
  auto& guard = scene.Monster({.x = 2000, .z = 20000, .profType = ProfType::Guard});
  Use(Type::BossKnockBack, {5000, 500, 1000});
  EXPECT_THAT(Destination(foe), IsAt(6000, 18000));
  // The guard moves 3000 along the hero's line of sight, just like the foe, and not away from the
  // hero, so its x stays 2000.
  EXPECT_THAT(Destination(guard), IsAt(2000, 23000));
  EXPECT_THAT(BuffsOf(guard), ElementsAre(111));
}

TEST_F(ForcedMoveTest, AWaveGrowsWithEachHitAndPushesOnce) {
  AddBuffRow({.id = 111});
  const Params wave{3000, 90, 1000, 0, 0, 500};
  Run(Type::XianglongPush, wave, 1);
  // The foe is 5000 away, so a wave of 3000 falls short on the first hit.
  EXPECT_EQ(Lost(foe), 0);
  Run(Type::XianglongPush, wave, 2);
  Run(Type::XianglongPush, wave, 3);
  // Hits 2 and 3 both reach the foe, but the loss is that of a single hit: 500 thousandths of an
  // attack of 1000.
  EXPECT_EQ(Lost(foe), 500);
  EXPECT_THAT(Destination(foe), IsAt(6000, 16000));
}

TEST_F(ForcedMoveTest, ABuffKeepsPullingToWhereTheFarthestEnemyFirstStood) {
  auto& farthest = EnemyAt(6000, 25000);
  // The pull remembers its point between two runs, and both must therefore belong to the
  // activation of one buff.
  RunFromBuffOn(hero);
  const Params pull{1000, 0, 0, 1, 0, 0, 1};
  Sends(Type::ForceMoveToCaster, pull);
  scene.Place(farthest, 13000, 30000);
  // Pulled towards the enemy's new place, the foe would end near (6423, 15906). An unchanged x
  // shows that the first place, (6000, 25000), is still used.
  EXPECT_THAT(Sends(Type::ForceMoveToCaster, pull), IsAt(6000, 16000));
}

TEST_F(ForcedMoveTest, ASwingFollowsItsCircle) {
  Use(Type::ForceMoveAction, {1, 1000, 360, 1});
  const auto swing = foe.aiData._forceMoveInfo;
  // A full turn takes 1000 milliseconds, which is 30 frames. After 15 the foe has gone from 5000
  // in front of the hero to 5000 behind him.
  for (int32_t frame = 0; frame < 15; ++frame) swing->DoFrameAction(foe);
  EXPECT_THAT(PosOf(foe), IsAt(6000, 5000));

  Use(Type::ForceMoveAction, {1, 0, 360});
  ExpectError("param2 0");
}

TEST_F(ForcedMoveTest, OnlyAnEnemysMovementIsInterrupted) {
  // Counts anew at each call over outputs that are not cleared in this test, so the number is a
  // running total.
  const auto interruptions = [&] { return scene.Outputs<SpellInterruptOutput>(BattleIOType::SpellInterrupt).size(); };
  scene.Apply(foe, hero, {Effect(Type::KnockFly, {1, 1000, 900})});
  Use(Type::InterruptMove, {0}, hero);
  EXPECT_EQ(hero.aiData._action, HeroActionType::Jump);
  Use(Type::InterruptMove, {1}, hero);
  EXPECT_EQ(hero.aiData._action, HeroActionType::Idle);
  // No frame has run since the knock, so the hero is still where he stood.
  EXPECT_THAT(PosOf(hero), IsAt(6000, 10000));
  EXPECT_EQ(interruptions(), 1);

  scene.Apply(foe, hero, {Effect(Type::Jump, {1, 1000, 900})});
  Use(Type::InterruptMove, {0});
  EXPECT_EQ(foe.aiData._action, HeroActionType::Idle);
  // The total stays at 1: ending the foe's own jump adds no interrupt output.
  EXPECT_EQ(interruptions(), 1);
}

TEST_F(ForcedMoveTest, AThrowAimsAtTheFarthestFriend) {
  const int32_t buffId = AddBuffRow({}).id;
  Use(Type::XXFThrow, {300, 5, 1000, buffId});
  ExpectError("no friend");

  auto& near = EnemyAt(8000, 15000);
  auto& far = EnemyAt(6000, 25000);
  Use(Type::XXFThrow, {300, 5, 1000, buffId});
  // The wide tolerance lets the landing point lie around the friend instead of exactly on it.
  EXPECT_NEAR(Destination(foe).second, 25000, 1500);
  EXPECT_THAT(BuffsOf(foe), ElementsAre(buffId));
  EXPECT_EQ(far.signList.size(), 1);
  EXPECT_THAT(near.signList, IsEmpty());
}

TEST_F(ForcedMoveTest, BothFlightsPassThroughTheTargetAndReturn) {
  // Ticks go on from where the last call stopped, so the points below belong to ticks 5, 10, 15
  // and 20 of one flight.
  const auto after = [&](int32_t frames) {
    while (frames-- > 0) hero.aiData._flyActionInfo->OnTick();
    return PointOf(hero.aiData._flyActionInfo->GetNowPos());
  };
  Use(Type::FlyByCircle, {20, 0});
  // The circle has the line from hero to foe as its diameter: centre (6000, 12500), radius 2500. A
  // quarter of 20 ticks reaches its right edge.
  EXPECT_THAT(after(5), IsAt(8500, 12500));
  EXPECT_THAT(after(5), IsAt(6000, 15000));
  EXPECT_THAT(after(5), IsAt(3500, 12500));
  EXPECT_THAT(after(5), IsAt(6000, 10000));

  EffectInstance<SpellEffectFlyByCircleA>().DoEffect({scene.battle(), hero, *cast, 1, Effect(Type::None, {22, 400})},
                                                     foe);
  // The side of this path is 400 thousandths of 2500, so the widest point is at 6000 + 1000. The
  // way out takes 10 of the 22 ticks and the way back 12.
  EXPECT_THAT(after(5), IsAt(7000, 12500));
  EXPECT_THAT(after(5), IsAt(6000, 15000));
  EXPECT_THAT(after(12), IsAt(6000, 10000));
}

class FlashTest : public EffectTest {};

TEST_F(FlashTest, PointsByMode) {
  struct Case {
    Params params;
    bool movesCaster;
    int32_t x, z;
  };
  AddRow(MainlandPosGroupDesc{.id = 7, .side = 1, .posX = {6000, 2000}, .posZ = {15500, 20000}});
  hero.heroInfo->LineupPos = 4;
  const Case cases[] = {
      {{2, 7, 2, 1000}, false, 2000, 20500},
      {{5}, false, 6000, 16200},
      {{6}, true, 6875, 14400},
      {{7, 500, 1, 1, 0, 146, 0, 2}, false, 6875, 17500},
      {{7, 500, 1, 1, 0, 123, 0, 2}, false, 6000, 10000},
      {{8, 1000, 0, 4, 0, 0, 0, 8}, true, 7875, 13000},
      {{9, 6}, true, 6000, 4000},
      {{9, 12}, true, 6000, 2000},
      {{10, 1000, 0, 1, 0, 0, 0, 5}, false, 6875, 22000},
      {{11}, false, 6000, 11000},
  };
  for (const auto& [params, movesCaster, x, z] : cases) {
    // A flash moves one of the two, so both are put back before each case. Mode 6 alone starts
    // with the foe at x 2000.
    scene.Place(hero, 6000, 10000);
    scene.Place(foe, params[0] == 6 ? 2000 : 6000, 15000);
    Use(Type::Flash, params);
    EXPECT_THAT(PosOf(movesCaster ? hero : foe), IsAt(x, z)) << testing::PrintToString(params);
  }
  EXPECT_EQ(hero.facing, 180);
}

TEST_F(FlashTest, ARandomFlashTakesTwoDraws) {
  Use(Type::Flash, {4, 2000, 2000});
  // Equal bounds are refused before anything is moved.
  ExpectError("error param 2000 2000");

  // The rigged angle of 90 degrees points to the right, and the bounds 2000 and 2001 leave
  // practically one distance, so the foe must land at 6000 + 2000.
  scene.RigNextDraw(360, 90);
  Run(Type::Flash, {1, 2000, 2001});
  EXPECT_THAT(PosOf(foe), IsAt(8000, 15000));
  EXPECT_EQ(scene.TakeDraws(), 2);
}

TEST_F(FlashTest, ASlashPassesItsVictimAndEndsTheSeriesWithoutOne) {
  const int32_t series = scene.Buff(hero, {})->DescId;
  const auto slash = [&](int32_t radius) {
    auto row = Effect(Type::OmniSlash, {0, 1000, 0, radius, 0, series});
    // Leaves the choice of the victim to the effect, which looks for one within the radius.
    row.targetType = ToInt(EffectTargetType::EffectDecide);
    scene.Apply(hero, foe, {row});
  };
  slash(5000);
  EXPECT_THAT(PosOf(hero), IsAt(6000, 16000));
  EXPECT_THAT(BuffsOf(hero), ElementsAre(series));
  // The hero now stands 1000 behind the foe, so a radius of 100 finds nobody and the series buff
  // is removed.
  slash(100);
  EXPECT_THAT(BuffsOf(hero), IsEmpty());
}

TEST_F(FlashTest, AFacingIsRoundedDown) {
  scene.Place(foe, 2000, 10000);
  Use(Type::ChangeFacing, {0});
  EXPECT_EQ(hero.facing, -90);
  HeroStateSvc::AddState(hero, HeroStateID::NoChangeFacing);
  Use(Type::ChangeFacing, {1});
  EXPECT_EQ(hero.facing, -90);
}

TEST_F(FlashTest, ADuelClearsTheField) {
  AddRow(MainlandPosGroupDesc{.id = 1, .side = 1, .posX = {1000}, .posZ = {1000}});
  AddRow(MainlandPosGroupDesc{.id = 1, .side = 2, .posX = {1000, 3000}, .posZ = {30000, 30000}});
  // This side has no places at all; only the other side of group 2 is given one.
  AddRow(MainlandPosGroupDesc{.id = 2, .side = 1});
  AddRow(MainlandPosGroupDesc{.id = 2, .side = 2, .posX = {6000}, .posZ = {12000}});
  const int32_t duel = AddBuffRow({}).id;
  const int32_t onlooker = AddBuffRow({}).id;
  auto& ally = scene.Hero();
  auto& first = scene.Monster();
  auto& second = scene.Monster();
  auto& pet = scene.Summon(foe);

  Use(Type::ZCLYForceTransfer, {1, 0, 2, duel, onlooker});

  EXPECT_TRUE(pet.isDead);
  // The target of the cast takes the place of group 2, while the others are spread over the places
  // of group 1 in order, the second onlooker at the second place.
  EXPECT_EQ(PosOf(foe), Point(6000, 12000));
  EXPECT_EQ(PosOf(ally), Point(1000, 1000));
  EXPECT_EQ(PosOf(second), Point(3000, 30000));
  EXPECT_THAT(BuffsOf(foe), ElementsAre(duel));
  EXPECT_THAT(BuffsOf(first), ElementsAre(onlooker));

  Use(Type::SSSForceTransfer, {2, 1}, second);
  EXPECT_EQ(PosOf(second), Point(6000, 12000));
  Use(Type::SSSForceTransfer, {3, 1});
  ExpectError("error pos 3");
}

TEST_F(FlashTest, AWalkOrderChoosesAmongCreaturesOfOneKind) {
  for (const int32_t z : {20000, 12000, 30000}) scene.Monster({.x = 2000, .z = z, .descId = 77});
  // Point serves here as a pair of choice and expected z. Choice 0 finds the creature made first,
  // 1 the nearest to the hero and 2 the farthest.
  for (const auto& [choice, z] : {Point{0, 20000}, {1, 12000}, {2, 30000}}) {
    RunAt(Type::MoveToTarget, {77, choice}, 0, 0);
    EXPECT_EQ(hero.aiData._destination->posZ, z);
  }
  EXPECT_EQ(hero.aiData._destination->checkRadius, 1500);
}

}  // namespace
}  // namespace Brask
