/*
 * Checks what bullet-making effects leave behind: where a bullet starts, what it aims at, whose
 * cast it carries and how many random draws were spent. Many tests push one effect row through Run
 * or RunAt and then read the hero's live bullet list without letting time pass. Tests that need
 * flight or delayed creation advance the scene by frames, and the lightning tests make real casts
 * with Use. Errors and draws are taken after a step, so the next step counts from zero.
 */
#include "battle/buff/rules/buff_queries.h"
#include "battle/damage/state/bullet.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/target/filter_type.h"
#include "tests/battle/damage/effect/effect_test.h"

namespace Brask {
namespace {

class BulletEffectTest : public EffectTest {
 protected:
  // The body runs after the members are initialised, so `spell` already exists here although it is
  // declared further down. The base fixture's cast is replaced because these effects need one that
  // belongs to a BattleSpell.
  BulletEffectTest() { cast = scene.CastParam(hero, spell, &foe); }

  static Point AimOf(const EffectTarget& target) { return {target.posX, target.posZ}; }
  // Keeps the order of the list, so ElementsAre also checks the order in which the bullets were
  // added.
  std::vector<Point> Aims() const {
    std::vector<Point> aims;
    for (const auto& bullet : bullets) aims.push_back(AimOf(*bullet->_attackTarget));
    return aims;
  }
  // Takes the row by value, so the caller's row keeps its own hit list while the copy is tied to
  // one hit.
  static NewSpellEffectDesc OnHit(int32_t hit, NewSpellEffectDesc row) {
    row.hitIdx = {hit};
    return row;
  }

  BattleSpell& spell = scene.Spell(hero, {.bulletType = 2, .bulletSpeed = 9000, .bulletCreateDis = 1000});
  // A reference to the hero's own list, not a copy: bullets pile up over the steps of a test, and
  // indexes refer to everything fired so far.
  std::vector<Shared<BattleBulletObj>>& bullets = hero.spellCastingInst._bulletList;
};

TEST_F(BulletEffectTest, StartAndAimOfSingleBullets) {
  struct Case {
    Type type;
    Params params;
    int32_t hitIdx;
    Point start, aim;
  };
  // A second spell with its own creation distance of 500. Rows that name it start at 10000 + 500 =
  // 10500, or at 15000 - 500 = 14500 when they start from the target.
  const int32_t other = scene.Spell(hero, {.bulletType = 5, .bulletSpeed = 9000, .bulletCreateDis = 500}).DescId;
  // An offset of 1000 at 90 degrees moves the start from x 6000 to 7000 on hit 1 and to 5000 on
  // hit 2. The forward form aims 4000 straight ahead of that start, at z 14000, while the others
  // that start at the side still aim at the foe.
  const Case cases[] = {
      {Type::CreateBullet, {1, 9000, 0, 0, 90}, 1, {6000, 10000}, {6000, 15000}},
      {Type::CreateBullet, {1, 9000, 0, 1000, 90}, 1, {7000, 10000}, {6000, 15000}},
      {Type::CreateBullet, {1, 9000, 3, 1000, 0, 0, 1}, 1, {6000, 14000}, {6000, 10000}},
      {Type::ForwardCreateBullet, {4000, 9000, 0, 1000, 90}, 1, {7000, 10000}, {7000, 14000}},
      {Type::ForwardCreateBullet, {4000, 9000, 0, 1000, 90}, 2, {5000, 10000}, {5000, 14000}},
      {Type::CreateBulletById, {other}, 1, {6000, 10500}, {6000, 15000}},
      {Type::CreateBulletPosDir, {other, 1, 2, 3000}, 1, {6000, 10500}, {6000, 13500}},
      {Type::CreateBulletPosDir, {other, 1, 1, 3000}, 1, {6000, 14500}, {6000, 11500}},
      {Type::AiMaCreateBullet, {1, 9000, 0, 1000, 90}, 2, {5000, 10000}, {6000, 15000}},
  };
  for (const auto& [type, params, hitIdx, start, aim] : cases) {
    SCOPED_TRACE(testing::PrintToString(params));
    // No frame runs between the cases, so the old size is the index of the next bullet. If a row
    // fires nothing, at() throws instead of reading an older bullet.
    const size_t before = bullets.size();
    Run(type, params, hitIdx);
    EXPECT_THAT(PointOf(*bullets.at(before)->_pos), IsAt(start.first, start.second));
    EXPECT_THAT(Aims().back(), IsAt(aim.first, aim.second));
  }
}

TEST_F(BulletEffectTest, OnlyTheFormAtACreatureRewritesTheSpell) {
  // The form at a point has to run first, while the spell still has its speed of 9000; the run on
  // a creature below overwrites it with 5000.
  RunAt(Type::CreateBullet, {3, 5000}, 1000, 2000);
  EXPECT_EQ(bullets.at(0)->_bulletSpeedInt, 5000);
  EXPECT_EQ(spell.bulletSpeed, 9000);
  Run(Type::CreateBullet, {3, 5000});
  EXPECT_EQ(spell.bulletSpeed, 5000);
}

TEST_F(BulletEffectTest, ABuffFiresNothing) {
  RunFromBuffOn(hero);
  for (const Type type :
       {Type::CreateBullet, Type::ForwardCreateBullet, Type::SectorRandomCreateBullet, Type::MultiBullet,
        Type::CreateBulletByRecord, Type::AiMaCreateBullet, Type::BulletRebound, Type::SFHWManualSpell}) {
    Run(type, {1, 9000, 1, 0, 0, 2000});
    // ExpectError wants exactly one message, so a row that logged twice or stayed silent would be
    // caught in its own round.
    ExpectError("need BattleSpell");
  }
  RunAt(Type::KXZYCurveBullet, {1}, 6000, 15000);
  ExpectError("need BattleSpell");
  EXPECT_THAT(bullets, IsEmpty());
}

TEST_F(BulletEffectTest, ASummonFiresForItsCreator) {
  auto& pet = scene.Summon(hero, {.x = 2000, .z = 15000});
  cast = scene.CastParam(pet, &foe);
  Run(Type::HelpOtherCreateBullet, {1, 12345, 2, spell.DescId});
  // The pet stands 4000 to the left of the foe, so the spell's creation distance of 1000 moves the
  // start from x 2000 to 3000.
  EXPECT_THAT(PointOf(*bullets.at(0)->_pos), IsAt(3000, 15000));
  EXPECT_EQ(bullets[0]->_srcHero, &pet);
  EXPECT_EQ(bullets[0]->_castParam->caster, &hero);
  // The bullet runs under a cast of its own with the creator as caster, so its sequence differs
  // from that of the pet's cast.
  EXPECT_NE(bullets[0]->_castParam->CastSeq, cast->CastSeq);

  RunAt(Type::HelpOtherCreateBullet, {1, spell.DescId}, 0, 0);
  ExpectError("error spellID 1");
}

TEST_F(BulletEffectTest, ASectorNeverDrawsItsLastPoint) {
  Run(Type::SectorRandomCreateBullet, {2, 9000, 1, 0, 0, 2000});
  EXPECT_THAT(Aims(), testing::Not(testing::Contains(IsAt(6000, 12000))));
  EXPECT_EQ(scene.TakeDraws(), 2);

  Run(Type::SectorRandomCreateBullet, {9, 9000, 1, 0, 0, 2000});
  ExpectError("-9 less");
  // With nine bullets asked for, the row logs an error and still fires, aiming 2000 straight ahead
  // of the hero without a draw. That is the very point the valid row above must not hit.
  EXPECT_THAT(Aims().back(), IsAt(6000, 12000));
  EXPECT_EQ(scene.TakeDraws(), 0);
}

TEST_F(BulletEffectTest, FansRunFromLeftToRight) {
  hero.spellCastingInst.bulletNum = 2;
  Run(Type::CreateBulletByRecord, {1, 3000, 1, 180});
  Run(Type::MultiBullet, {2, 9000, 3, 0, 90});
  // The first two aims lie 3000 to either side of the hero. The next three are spread by 90
  // degrees at a distance of 20000: left at 6000 - 20000 = -14000, then ahead, then right at
  // 26000.
  EXPECT_THAT(Aims(), ElementsAre(IsAt(3000, 10000), IsAt(9000, 10000), IsAt(-14000, 10000), IsAt(6000, 30000),
                                  IsAt(26000, 10000)));
}

TEST_F(BulletEffectTest, ALineAppearsInTheNextFrame) {
  Run(Type::CreateBulletDiy, {1, 2000, 5000, 0, 0, 1, 9000, 1, 1000, 2});
  Run(Type::CreateBulletDiy, {1, 2000, 5000, 0, 0, 3, 9000, 1, 1000, 2});
  // The rows only queue their bullets, so the list stays empty until a frame has run. The aims
  // then lie 3000 ahead of the hero and 1000 apart, from right to left.
  EXPECT_THAT(bullets, IsEmpty());
  scene.Frames();
  EXPECT_THAT(Aims(), ElementsAre(IsAt(7000, 13000), IsAt(6000, 13000), IsAt(5000, 13000)));
}

TEST_F(BulletEffectTest, AMeteorRainFillsEachLaneAtMostOnce) {
  Run(Type::MeteorRain, {0, 6000, 3, 2000, 1, 500, 1, ToInt(Prop::Atk), 100, 1});
  std::vector<int32_t> lanes;
  for (const auto& waiting : hero.delayCreateBullets) {
    lanes.push_back(waiting->attackTarget->posX);
    EXPECT_EQ(waiting->attackTarget->posZ - PointOf(*waiting->createPos).second, 2000);
  }
  // The order in which lanes are drawn is left open; what counts is that three meteors land in
  // three different lanes, 2000 apart.
  EXPECT_THAT(lanes, testing::UnorderedElementsAre(3875, 5875, 7875));
  EXPECT_EQ(scene.TakeDraws(), 6);

  Run(Type::MeteorRain, {0, 6000, 30, 2000, 21});
  ExpectError("check 1 config");
  Run(Type::MeteorRain, {0, 6000, 3, 2000, 4});
  ExpectError("check 2 config");
}

TEST_F(BulletEffectTest, CurvesBendToAlternateSides) {
  scene.Place(foe, 6000, 30000);
  Run(Type::AiMaCreateBullet, {4, 9000}, 2);
  Run(Type::AiMaCreateBullet, {4, 9000}, 1);
  // Hit 2 was run first, so index 0 bends to the right, 2500 beside the hero's x of 6000, and
  // index 1 bends equally far to the left. Both control points lie behind the hero, whose z is
  // 10000.
  EXPECT_THAT(PointOf(bullets.at(0)->_bezierCurve->controlPos1), IsAt(8500, 8346));
  EXPECT_THAT(PointOf(bullets.at(1)->_bezierCurve->controlPos1), IsAt(3500, 8346));
  EXPECT_EQ(scene.TakeDraws(), 2);
}

TEST_F(BulletEffectTest, AShowerSpendsLayersOnEnemiesInTurnOrOnDrawnPoints) {
  EnemyAt(7000, 15000);
  const int32_t bonus = StackingBuff(hero, 2);
  RunAt(Type::KXZYCurveBullet, {1, bonus, 1, 2000}, 6000, 15000);
  // One bullet of the row plus two spent layers make three. They take the two enemies in turn, so
  // the third returns to the foe.
  EXPECT_THAT(Aims(), ElementsAre(Point(6000, 15000), Point(7000, 15000), Point(6000, 15000)));
  EXPECT_THAT(BuffsOf(hero), IsEmpty());
  EXPECT_EQ(scene.TakeDraws(), 3);

  RunAt(Type::KXZYCurveBullet, {5, 0, 1, 700}, 3000, 25000);
  EXPECT_EQ(bullets.size(), 4);
  // No enemy is near this point, so the aim is drawn. It lies 495 off on both axes, which is the
  // full radius of 700 at 45 degrees.
  EXPECT_EQ(Aims().back(), Point(2505, 24505));
  EXPECT_EQ(scene.TakeDraws(), 2);
}

TEST_F(BulletEffectTest, AReboundWeakensAndEndsAtItsLimit) {
  auto& second = EnemyAt(8000, 15000);
  auto& third = EnemyAt(10000, 15000);
  // The farthest enemy in reach is preferred. The third one is 4000 from the foe, beyond the reach
  // of 3000, so the bullet goes to the second, 2000 away.
  const auto next =
      OnHit(2, Effect(Type::BulletRebound, {1, 15000, 1, 2, 250, 3000, ToInt(TargetFliterType::DistanceFar)}));
  scene.Apply(hero, foe,
              {OnHit(1, Effect(Type::CreateBullet, {1, 15000, 0, 0, 0, 2})),
               OnHit(2, Effect(Type::Damage, {0, 0, 1000})), next});
  scene.Frames(60);

  EXPECT_EQ(Lost(foe), 1000);
  // The rebound takes 250 thousandths off the 1000 dealt before.
  EXPECT_EQ(Lost(second), 750);
  EXPECT_EQ(Lost(third), 0);
}

TEST_F(BulletEffectTest, ABulletCarriesTheDamageBeforeShieldsToAFriend) {
  scene.Shield(foe, 5000);
  Run(Type::SFHWManualSpell, {700, 0, 0, 1, 9000, 2});
  EXPECT_EQ(bullets.at(0)->_createValue, 700);
  // No other friend is in the scene, so the bullet goes to the hero himself.
  EXPECT_EQ(bullets[0]->_attackTarget->hero, &hero);
}

TEST_F(BulletEffectTest, ReturningSwordsLengthenTheRunningCast) {
  auto& running = scene.Spell(hero, {.prepareTime = 1000, .hitCount = 4});
  for (int32_t i = 0; i < 4; ++i) scene.Summon(hero, {.descId = 55});
  // A real cast is needed here, because the effect changes the hit count and the intervals of the
  // spell the hero is casting. The bullets themselves come from `spell`.
  cast = scene.Cast(hero, running, foe);

  Run(Type::PMZRAbsorbSword, {55, 0, spell.DescId, 2, 3, 1000});

  ASSERT_EQ(bullets.size(), 4);
  EXPECT_THAT(PointOf(*bullets[1]->_pos), IsAt(7000, 10000));
  EXPECT_EQ(hero.spellCastingInst._needHitCount, 6);
  EXPECT_THAT(running.everyHitInterval, ElementsAre(0, 0, 0, 300));
}

TEST_F(BulletEffectTest, LightningPrefersFewMarksThenWoundsAndCountsAllMarks) {
  auto& healthy = EnemyAt(7000, 15000);
  auto& wounded = EnemyAt(5000, 15000);
  scene.Hurt(wounded, 5000);
  // Puts the mark on a distant enemy, so that both candidates beside the foe begin without one.
  const int32_t mark = StackingBuff(EnemyAt(6000, 30000), 2);
  const int32_t shock = AddBuffRow({}).id;
  const auto link = [&] { Use(Type::LightningChain, {2000, 4, 0, 100, shock, mark}); };

  link();
  EXPECT_THAT(BuffsOf(wounded), ElementsAre(mark, shock));
  EXPECT_EQ(wounded.buffList.back()->DmgHealReviseRate, 200);
  // The link starts at the struck foe, so the foe and not the caster is recorded as the attacker.
  EXPECT_EQ(wounded.buffList.back()->attacker, &foe);
  link();
  // The wounded enemy now carries a mark, so the unmarked one is chosen although it is healthier.
  EXPECT_THAT(BuffsOf(healthy), ElementsAre(mark, shock));
  link();
  EXPECT_EQ(wounded.buffList.front()->Layer, 1);
}

TEST_F(BulletEffectTest, LightningBreaksTiesByObjectIdInTheOrderOfTheSeed) {
  auto& earlier = EnemyAt(7000, 15000);
  auto& later = EnemyAt(5000, 15000);
  for (const auto& [seed, chosen] : {std::pair{4, &earlier}, {7, &later}}) {
    scene.battle().randomSeed = seed;
    // A new mark in each round, since the one left by the round before would break the tie by
    // itself.
    const int32_t mark = AddBuffRow({}).id;
    Use(Type::LightningChain, {2000, 4, 0, 0, AddBuffRow({}).id, mark});
    EXPECT_TRUE(SpellBuffSvc::GetBuff(*chosen, mark)) << seed;
  }
}

TEST_F(BulletEffectTest, ALaserBendsToTheField) {
  auto& aside = EnemyAt(9000, 16000);
  scene.Spell(hero, {.id = 5});
  AddBuffRow({.id = 501});
  auto row = Effect(Type::YTSWLaser, {0, 500, 66, 0, 5});
  row.areaParam1 = 1500;
  row.areaParam2 = 6000;
  Run(row, foe);
  EXPECT_EQ(Lost(aside), 0);
  EXPECT_THAT(BuffsOf(hero), IsEmpty());

  // A straight line from the hero to the field would pass the enemy at a distance of about 2100.
  // The stretch from the beam's end at (6000, 16000) to the field runs right through it.
  scene.MagicField(hero, {.x = 12000, .z = 16000, .descId = 66}).survieTime = 1000;
  Run(row, foe);
  EXPECT_EQ(Lost(aside), 500);
  EXPECT_THAT(BuffsOf(hero), ElementsAre(501));
}

}  // namespace
}  // namespace Brask
