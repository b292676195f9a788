/*
 * Tests the effects that put magic fields on the map, mostly by where the fields stand, where they
 * head, how long they last and whose buff they carry. A test casts an effect row through the
 * fixture, then reads the fields from the caster's summons. NewSummons returns only those added
 * since its last call, so its calls have to keep step with the casts, while Newest looks at the
 * last field without consuming it. Unless moved, the caster stands at (7000, 15000) and the enemy
 * at (7000, 19000), so ahead is towards greater z.
 */
#include "battle/damage/state/bullet.h"
#include "core/math/game_utils.h"
#include "tests/battle/effect/effect_test.h"

namespace Brask {
namespace {

using Move = MagicFieldMoveType;

// Position groups are keyed by this number too: the tests add theirs as 70 * 100 + 1 = 7001.
constexpr int32_t kField = 70;

class FieldEffectTest : public EffectTest {
 protected:
  FieldEffectTest() { BuffRows({1}); }

  // The 2000 is the distance from the caster and the 5000 the lifetime.
  static Params Fields(int32_t count, Move move, int32_t birthPoint = 0, int32_t slot = 0) {
    return {kField, 2000, ToInt(move), 5000, 0, count, 0, birthPoint, slot};
  }

  // Needs a field that has been given a point, as it dereferences `_targetMovePos`. Rounds to the
  // nearest hundred to absorb fixed-point error: 6980 becomes 7030 / 100 * 100 = 7000.
  static auto Destination(const BattleHero& field) {
    const auto point = GameUtils::FixedToIntFloat(*field.aiData._targetMovePos);
    return std::pair((point.x + 50) / 100 * 100, (point.z + 50) / 100 * 100);
  }

  MonsterBaseDesc& row = MonsterRow(kField, HeroType::MagicField);
};

TEST_F(FieldEffectTest, FieldsSpreadAboutTheCentre) {
  // Three fields stand 30 degrees apart: 2000 * sin 30 = 1000 to the side and 2000 * cos 30 = 1732
  // ahead. Two stand 15 degrees to either side, which gives 518 and 1932. The four that circle
  // their owner share the full turn in steps of 90 degrees, from -135 to 135.
  Cast(Type::MagicField, Fields(3, Move::None));
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(6000, 16732), StandsAt(7000, 17000), StandsAt(8000, 16732)));
  Cast(Type::MagicField, Fields(2, Move::None));
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(6482, 16932), StandsAt(7518, 16932)));
  Cast(Type::MagicField, Fields(4, Move::CommonMoveRoundOwner));
  EXPECT_THAT(NewSummons(),
              ElementsAre(StandsAt(5586, 13586), StandsAt(5586, 16414), StandsAt(8414, 16414), StandsAt(8414, 13586)));
  EXPECT_EQ(Newest().aiData._moveRoundRadius, 2000);
  EXPECT_NEAR(Newest().aiData._moveDirType, 135, 1);

  // The first would lie beyond the edge.
  scene.Place(caster, 500, 15000);
  // At -30 degrees x would be 500 - 1000 = -500, so that field falls back to the point straight
  // ahead and shares it with the second.
  CastOn(caster, Type::MagicField, Fields(3, Move::None));
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(500, 17000), StandsAt(500, 17000), StandsAt(1500, 16732)));
}

TEST_F(FieldEffectTest, DistanceAndSpecialMonstersDecideTheStart) {
  // Distance 0 gives 800 ahead of the caster, a negative one counts on from the enemy (19000 +
  // 1000), and one that leaves the map puts the field on the caster. Monster 10012 starts behind
  // the caster, and 10041 at the left edge, level with the caster.
  for (const auto& [monster, distance, x, z] : {std::tuple{kField, 0, 7000, 15800},
                                                {kField, -1000, 7000, 20000},
                                                {kField, 90000, 7000, 15000},
                                                {10012, 1000, 7000, 14000},
                                                {10041, 1000, 0, 15000}}) {
    MonsterRow(monster, HeroType::MagicField);
    Cast(Type::MagicField, {monster, distance});
    EXPECT_THAT(&Newest(), StandsAt(x, z)) << monster << " " << distance;
  }
  EXPECT_NEAR(Newest().facing, 90, 1);

  MonsterRow(10033, HeroType::MagicField);
  // 10033 starts from the carrier of the buff behind the cast, here the enemy: 19000 + 1000, even
  // though the target is the caster.
  RunUnder(scene.CastParam(caster, *scene.AddBuff(enemy, 1)), caster, Effect(Type::MagicField, {10033, 1000}));
  EXPECT_THAT(&Newest(), StandsAt(7000, 20000));
}

TEST_F(FieldEffectTest, BirthPointsOverrideTheSpread) {
  AddRow(MainlandPosGroupDesc{.id = kField * 100 + 1, .side = 1, .type = 6, .posX = {125}, .posZ = {-3000}});
  const std::tuple<Params, int32_t, int32_t> cases[] = {{Fields(1, Move::InitMapCenterPos), 6875, 19000},
                                                        {Fields(1, Move::InitPosGroup), 7000, 12000},
                                                        {Fields(1, Move::None, 2), 7000, 17000},
                                                        {Fields(1, Move::None, 3, 5), 6875, 15000},
                                                        {Fields(1, Move::None, 4, 5), 6875, 23000}};
  for (const auto& [params, x, z] : cases) {
    Cast(Type::MagicField, params);
    EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(x, z))) << testing::PrintToString(params);
    // These settings only choose where the field is born, so none of them may remain as its
    // movement.
    EXPECT_EQ(Newest().aiData._magicFieldMoveType, Move::None);
  }

  Cast(Type::MagicField, Fields(1, Move::None, 3, 11));
  ExpectError("Not Found Pos Point:11");
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, 17000)));

  // Fields with index 0 to 5 get a place and index 6 is refused, which leaves the earlier six
  // standing.
  Cast(Type::MagicField, Fields(7, Move::InitPosGroup));
  ExpectError("summonNumIndex 6 too large");
  EXPECT_THAT(NewSummons(), SizeIs(6));

  Cast(Type::MagicField, Fields(1, Move::None, 1));
  EXPECT_GT(scene.TakeDraws(), 0);
}

TEST_F(FieldEffectTest, MovementGetsItsTargetAndPoint) {
  AddRow(MainlandPosGroupDesc{.id = kField * 100 + 1, .side = 1, .posX = {1000, 2000}, .posZ = {3000, 4000}});
  Cast(Type::MagicField, Fields(2, Move::MoveToPosGroup));
  EXPECT_EQ(Newest().aiData._magicFieldMoveType, Move::MoveToTarget);
  // The second field takes the second point of the group.
  EXPECT_EQ(Destination(Newest()), std::pair(2000, 4000));

  Cast(Type::MagicField, Fields(1, Move::MoveToCenterPos));
  EXPECT_EQ(Destination(Newest()), std::pair(7000, 15000));
  EXPECT_NEAR(Newest().facing, 180, 1);

  Cast(Type::MagicField, Fields(1, Move::NoMoveSetAiTarget));
  EXPECT_EQ(Newest().aiData._targetInView, &enemy);
  EXPECT_EQ(Newest().aiData._magicFieldMoveType, Move::None);

  Cast(Type::MagicField, Fields(1, Move::MoveToTarget));
  scene.Frames(10);
  EXPECT_GT(Newest().posZ, 17500);
}

TEST_F(FieldEffectTest, FieldWithNowhereToGoStandsAndStillEnds) {
  row.magicFieldDestroyEvent = ToInt(MagicFieldDestroyEvent::OwnerBeControled);
  // No unit is targeted and this test adds no position group, so neither move finds a point. The
  // error must not cut the setup short: the destroy event is still set and the lifetime of 100
  // still runs out.
  for (const Move move : {Move::MoveToTarget, Move::MoveToPosGroup}) {
    RunAt(3000, 3000, Type::MagicField, {kField, 0, ToInt(move), 100});
    ExpectError("DoSummonMagicField");
    const BattleHero& field = Newest();
    EXPECT_EQ(field.aiData._magicFieldDestroyEvent, MagicFieldDestroyEvent::OwnerBeControled);
    scene.Frames(6);
    EXPECT_THAT(&field, StandsAt(3000, 3000));
    EXPECT_EQ(field.dieReason, HeroDieReason::SurvieTimeLimit);
  }
}

TEST_F(FieldEffectTest, FieldBuffHasItsOwnCasterAndTerms) {
  auto effect = Effect(Type::MagicField, {kField, 0, 0, -1, 1, 1, 1});
  effect.addBuff = -1;
  effect.addBuffLv = 4;
  effect.addBuffTime = 700;
  scene.Apply(caster, enemy, {effect});
  EXPECT_EQ(BuffOn(Newest(), 1).caster, &Newest());
  EXPECT_EQ(BuffOn(Newest(), 1).remainTime, 700);

  // The last parameter chooses who is credited with the buff: 1 the field itself, 2 the target, 3
  // and 4 the caster.
  for (const auto& [rule, credited] : {std::pair{2, &enemy}, {3, &caster}, {4, &caster}}) {
    Cast(Type::MagicField, {kField, 0, 0, -1, 1, 1, rule});
    EXPECT_EQ(BuffOn(Newest(), 1).caster, credited);
  }
  Cast(Type::MagicField, {kField, 0, 0, -1, 2});
  ExpectError("no buff info 2");
  // One field from the first cast, three from the loop, and one that is summoned although its buff
  // has no row.
  EXPECT_THAT(caster.summons, SizeIs(5));
}

TEST_F(FieldEffectTest, StandingFieldsFollowTheirRule) {
  row.surviveTime = 900;
  Cast(Type::NoMoveMagicField, {kField, 20, 1, 1, 3000, 3000});
  const HeroList ring = NewSummons();
  EXPECT_THAT(ring.front(), StandsAt(7000, 22000));
  EXPECT_THAT(ring, SizeIs(testing::AnyOf(11, 12)));
  EXPECT_EQ(scene.TakeDraws(), 1);
  EXPECT_EQ(Newest().survieTime, 900);
  EXPECT_THAT(BuffsOf(Newest()), ElementsAre(1));

  RunUnder(Triggered(enemy, caster), enemy, Effect(Type::NoMoveMagicField, {kField, 2, 0, 3}));
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, 15000)));
  Cast(Type::NoMoveMagicField, {kField, 2, 0, 2});
  EXPECT_THAT(NewSummons(), SizeIs(1));
  RunAt(3000, 3000, Type::NoMoveMagicField, {kField, 2, 0, 2});
  ExpectError("error posRule 2");

  Cast(Type::FieldLastManualPos, {kField});
  ExpectError("Pos error 0-0");
  caster.lastManualPos = Vector3IntFloat(2000, 0, 9000);
  Cast(Type::FieldLastManualPos, {kField});
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(2000, 9000)));
}

TEST_F(FieldEffectTest, FieldSeeksTheMostCrowdedEnemy) {
  scene.Monster({.x = 2000, .z = 19000});
  // Lies 9220 from the caster, outside the 6500 searched, but its edge is only 3162 - 2500 = 662
  // from the enemy at (2000, 19000), which is 6403 away. That point therefore has two enemies
  // within 1000, against one at (7000, 19000).
  scene.Monster({.x = 1000, .z = 22000, .radius = 2500});
  const auto cast = scene.CastParam(caster, *scene.AddBuff(caster, 1));
  RunUnder(cast, caster, Effect(Type::MagicFieldDDYZ, {kField, 6500, 1000}));
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(2000, 19000)));
  RunUnder(cast, caster, Effect(Type::MagicFieldDDYZ, {kField, 1000, 1000}));
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, 16000)));
}

TEST_F(FieldEffectTest, OffsetFieldsFanAboutTheCaster) {
  Cast(Type::CreateMagicAnyWhereFromTargetPos, {5, 0, 900, 2, kField, 1, 1, 0, 30, 1});
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, 17000), StandsAt(6000, 16732)));
  EXPECT_EQ(ToInt(Newest().aiData._magicFieldMoveType), 30);
  EXPECT_EQ(BuffOn(Newest(), 1).caster, &Newest());

  Cast(Type::CreateMagicAnyWhereFromTargetPos, {2, 1000, 900, 2, kField, 1, 1, 0, -1});
  const HeroList scattered = NewSummons();
  EXPECT_NE(PosOf(*scattered[0]), PosOf(*scattered[1]));
  // A scatter of 1000 is the whole width, so a field lies at most 500 to either side, plus one for
  // rounding.
  for (const auto field : scattered) EXPECT_NEAR(field->posX, 6000, 501);
}

TEST_F(FieldEffectTest, TravellingFieldsGetTheirWayAndTime) {
  Cast(Type::MagicFieldJGFD, {kField, 1000, 2000, 900, 1});
  EXPECT_THAT(&Newest(), StandsAt(7000, 18000));
  EXPECT_EQ(Destination(Newest()), std::pair(7000, 16000));
  EXPECT_THAT(BuffsOf(Newest()), ElementsAre(1));

  Cast(Type::MoveMagicField, {kField, 3, 5000, 0, 8000, 1000});
  EXPECT_THAT(&Newest(), StandsAt(7000, 14000));
  EXPECT_EQ(Destination(Newest()), std::pair(7000, 10000));
  // From 1000 to 5000 behind the caster is 4000 units, which take 500 ms at speed 8000. The next
  // cast has speed 0, from which no time can be derived, and gets -1.
  EXPECT_EQ(Newest().survieTime, 500);
  Cast(Type::MoveMagicField, {kField, 1, 5000, 0, 0, 1000, 1});
  EXPECT_EQ(Newest().survieTime, -1);
}

TEST_F(FieldEffectTest, ArcEndsAtTheTarget) {
  for (const int32_t side : {0, 1}) {
    // The side is the second draw.
    SRandom ahead = scene.battle().Random;
    // Winds the battle's generator on until its second draw gives the wanted side. The copy skips
    // the first draw and tests the second; each miss moves both generators on by one, so the copy
    // keeps its lead. The draws spent here are then discarded, so that only those of the cast are
    // counted.
    for (ahead.Next(); ahead.Next(2) != side;) scene.battle().Random.Next();
    scene.TakeDraws();
    Cast(Type::RandomRadianMagicField, {kField, 0, 60, 60, 4000});
    EXPECT_EQ(scene.TakeDraws(), 2);
    EXPECT_EQ(Newest().survieTime, 990);

    scene.Frames(15);
    // Half way, the arc is 2000 * tan 30 = 1155 away from the straight line to the enemy.
    EXPECT_NEAR(Newest().posX, side == 1 ? 5845 : 8155, 60);
    scene.Frames(15);
    EXPECT_NEAR(Newest().posX, 7000, 250);
    EXPECT_NEAR(Newest().posZ, 19000, 250);
  }
}

TEST_F(FieldEffectTest, SweepsStrikeOnceInFullAndLayPlumesApart) {
  scene.Place(enemy, 7000, 16000);
  Cast(Type::XYSectorSendPlume, {kField, 1000, 500, 3, 60, 4000});
  // All three sweeps reach the enemy: the first at 1000 for 100, the other two at 500 for 50 each.
  EXPECT_NEAR(HpOf(enemy), 1000 - 100 - 50 - 50, 4);  // Damage is spread by 2 %.
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(5000, 18464), StandsAt(7000, 19000), StandsAt(9000, 18464)));
  EXPECT_EQ(Newest().survieTime, -1);

  Cast(Type::XYSectorSendPlume, {kField, 0, 0, 1, 0, 4250});
  // 15000 + 4250 = 19250 is only 250 from the plume already at 19000, so the new one lands 1000
  // further on.
  EXPECT_THAT(NewSummons(), ElementsAre(StandsAt(7000, 20250)));
}

TEST_F(FieldEffectTest, ReturningPlumesStrikeOnceEachAndLandAgain) {
  auto flight = Effect(Type::XYPlumeFrameLogic, {500, 1000, 500, kField});
  flight.targetType = ToInt(EffectTargetType::Self);
  scene.Spell(caster, {.id = 50, .bulletType = ToInt(SpellBulletType::PunctureToTarget), .bulletSpeed = 10000},
              {flight});
  // Both lie beyond the enemy on the line to the caster, so each passes the enemy on its way back.
  // The lifetime of -1 keeps them standing until then.
  for (const int32_t z : {21000, 23000}) RunAt(7000, z, Type::MagicField, {kField, 0, 0, -1});
  const HeroList old = NewSummons();

  Cast(Type::XYTakeBackPlume, {kField, 50, 1});
  scene.Frames(40);
  EXPECT_NEAR(HpOf(enemy), 1000 - 100 - 50, 4);  // Damage is spread by 2 %.
  for (const auto plume : old) EXPECT_TRUE(plume->isDead);
  EXPECT_THAT(NewSummons(), SizeIs(2));
  EXPECT_THAT(caster.spellCastingInst._bulletList, IsEmpty());

  Cast(Type::XYTakeBackPlume, {kField});
  ExpectError("error spell");
}

}  // namespace
}  // namespace Brask
