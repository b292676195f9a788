/*
 * Flies bullets step by step and checks when they arrive, whom they hit and which outputs they
 * leave. Fire creates a bullet from the fixture's current spell and start, so a test that needs
 * others replaces those members first. UpdateBullet then moves every bullet in the hero's list,
 * and one that has ended drops out of it, which is how FlyOut knows when to stop. Expected update
 * counts follow from the distance, a step of 0.33 and an arrival radius of 0.65. Targets are given
 * in thousandths of a map unit, while start and bullet positions are in whole units.
 */
#include "battle/damage/state/bullet.h"

#include "battle/damage/bullet/bullet_control.h"
#include "battle/damage/bullet/bullet_curve.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/spell_outputs.h"
#include "tests/battle/damage/damage_test.h"

namespace Brask {
namespace {

using namespace BattleSpellBulletControl;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The foe stands 5 map units from the hero, along z. At this speed a step is 0.33 units.
constexpr int32_t kSpeed = 10000;

class BulletTest : public DamageTest {
 protected:
  Shared<EffectTarget> Foe() { return MakeShared<EffectTarget>(EffectTargetType::Enemy, &foe, foe.posX, foe.posZ); }
  static Shared<EffectTarget> Point(int32_t x, int32_t z) {
    return MakeShared<EffectTarget>(EffectTargetType::Position, nullptr, x, z);
  }

  Shared<BattleBulletObj> Fire(SpellBulletType type, const Shared<EffectTarget>& target, int32_t speed = kSpeed,
                               const BulletOptions& options = {}) {
    return CreateBullet(scene.battle(), hero, type, speed, start, *target, *spell, *cast, 1, options);
  }

  // The updates until the hero has no bullet left.
  int32_t FlyOut() {
    int32_t updates = 0;
    // The bound of 1000 keeps a bullet that would not end from hanging the test.
    for (; !bullets.empty() && updates < 1000; ++updates) UpdateBullet(scene.battle(), hero);
    return updates;
  }

  std::vector<SpellHitOutput> Hits() { return scene.Outputs<SpellHitOutput>(BattleIOType::SpellHit); }
  std::vector<SpellBulletDestroyOutput> Ends() {
    return scene.Outputs<SpellBulletDestroyOutput>(BattleIOType::SpellBulletDestroy);
  }

  Ptr<BattleSpell> spell = &scene.Spell(hero, {}, {Effect(EffectType::Damage, {0, 0, 1000})});
  Vec3Ref start{6, 0, 10};
  std::vector<Shared<BattleBulletObj>>& bullets = hero.spellCastingInst._bulletList;
};

TEST_F(BulletTest, HitsOnArrivalAndIsThenReleased) {
  const std::weak_ptr<BattleBulletObj> bullet =
      Fire(SpellBulletType::SingleToTarget, Foe(), kSpeed, {.notifyId = 77}).shared();

  EXPECT_EQ(FlyOut(), 14);  // 5 - 14 * 0.33 is the first distance below 0.65.
  EXPECT_THAT(scene.OutputCodes(), ElementsAre(BattleIOType::SpellBulletCreate, BattleIOType::SpellHit,
                                               BattleIOType::HeroHurt, BattleIOType::SpellBulletDestroy));
  // The creation output carries the overriding notifyId, while the end is reported under the
  // spell's own id.
  EXPECT_EQ(scene.Outputs<SpellBulletCreateOutput>(BattleIOType::SpellBulletCreate)[0].spellId, 77);
  EXPECT_EQ(Ends()[0].spellId, spell->DescId);
  // The flight must leave the caller's start vector as it was.
  EXPECT_EQ(*start, Fixed64Vector3(6, 0, 10));
  EXPECT_TRUE(bullet.expired());
}

TEST_F(BulletTest, TheNewestBulletMovesFirst) {
  Fire(SpellBulletType::None, Point(6000, 10200));
  Fire(SpellBulletType::None, Point(6000, 10100));
  UpdateBullet(scene.battle(), hero);  // One step of 0.33 brings both within 0.65 of their points.

  std::vector<int32_t> hitsAt;
  for (const SpellHitOutput& hit : Hits()) hitsAt.push_back(hit.targetList.at(0).selectPosZ);
  // The bullet fired second, at 10100, hits first. Both also leave the list within this one
  // update.
  EXPECT_THAT(hitsAt, ElementsAre(10100, 10200));
  EXPECT_THAT(bullets, IsEmpty());
}

TEST_F(BulletTest, ASpellsBulletStartsAtItsMuzzleAndOutlivesItsOwner) {
  BattleSpell& shot = scene.Spell(
      hero, {.isInstant = 1, .bulletType = 1, .bulletSpeed = kSpeed, .bulletCreateDis = 1000, .bulletCreateAngle = 90},
      {Effect(EffectType::Damage, {0, 0, 1000})});
  scene.Cast(hero, shot, foe);
  ASSERT_THAT(bullets, SizeIs(1));
  // The foe lies along z, so 90 degrees at a distance of 1000 moves the muzzle one unit along x,
  // from 6 to 7.
  EXPECT_NEAR(bullets[0]->_pos->x.AsDouble(), 7, 0.01);
  EXPECT_NEAR(bullets[0]->_pos->z.AsDouble(), 10, 0.01);

  // Outputs are cleared after the kill, so the one hit and the one end counted below belong to a
  // bullet whose owner was already dead.
  scene.Kill(hero);
  scene.ClearOutputs();
  scene.Frames(20);
  EXPECT_THAT(Hits(), SizeIs(1));
  EXPECT_THAT(Ends(), SizeIs(1));
}

TEST_F(BulletTest, FollowsItsTargetAndSparesItOnceDead) {
  Fire(SpellBulletType::SingleToTarget, Foe());
  scene.Place(foe, 8000, 10000);
  Set(foe, {{Prop::Hp, 0}});
  // The foe now stands 2 units from the start, and 2 - 5 * 0.33 = 0.35 is the first distance below
  // 0.65. Its old place would have taken 14 updates. The bullet still ends there but hits nobody
  // with 0 hit points.
  EXPECT_EQ(FlyOut(), 5);
  EXPECT_THAT(Hits(), IsEmpty());
}

TEST_F(BulletTest, OneThatKeepsOvershootingRunsOutOfTime) {
  // A step is now thirty times as long, about 10 units, so the bullet jumps past a foe 5 units
  // away and back again without coming within 0.65. The kept handle lets _totalFrame be read after
  // the flight.
  const auto bullet = Fire(SpellBulletType::SingleToTarget, Foe(), 300'000);
  EXPECT_EQ(FlyOut(), 122);
  EXPECT_EQ(bullet->_totalFrame, 121);
  EXPECT_THAT(Hits(), IsEmpty());
  EXPECT_THAT(Ends(), SizeIs(1));
}

TEST_F(BulletTest, CurvesArriveByProgressAboveTheGround) {
  const BulletBezierCurve plain(start, {6, 4, 10}, {6, 4, 15});
  // Halfway along the curve the control points weigh 3/8 each: the height is 4 * 6/8 = 3, and z is
  // (10 + 30 + 45 + 15) / 8 = 12.5.
  EXPECT_EQ(BulletCurve::GetPosByTwoControl(plain, {6, 0, 15}, 500),
            Fixed64Vector3(6, 3, Fixed64::FromThousandths(12500)));
  const auto bullet = Fire(SpellBulletType::CurveToTaget, Foe());
  bullet->_bezierCurve = MakeShared<BulletBezierCurve>(plain);
  EXPECT_EQ(FlyOut(), 31);
  // The flight ends at six tenths of the foe's ModelHeight, converted from thousandths to map
  // units, not on the ground.
  EXPECT_EQ(bullet->_pos->y, Fixed64(foe.ModelHeight * 6) / 10000);

  // The hero's list keeps the bullet, and through it this curve, alive. The reference is good only
  // until FlyOut releases the bullet.
  BulletBezierCurve& fast =
      *(Fire(SpellBulletType::CurveToTaget, Foe())->_bezierCurve = MakeShared<BulletBezierCurve>(plain));
  // Five steps of 45 reach 225, past the 200 where speeding up begins. The rate then grows by 4 a
  // step, 49, 53 and so on up to the limit of 90. After 16 steps progress is 984, and the 17th
  // takes it past 1000.
  fast.rate = 45;
  fast.addRate = 4;
  fast.maxRate = 90;
  fast.addRateBeginProgress = 200;
  EXPECT_EQ(FlyOut(), 17);
  EXPECT_THAT(scene.Hurts(), SizeIs(2));
}

TEST_F(BulletTest, APiercingBulletHitsAtEachStepUnlessOneHitUsesItUp) {
  NewSpellEffectDesc row = Effect(EffectType::Damage, {0, 0, 1000});
  row.targetType = ToInt(EffectTargetType::Enemy);
  row.areaType = ToInt(EffectAreaType::Circle);
  row.areaParam1 = 100;
  spell = &scene.Spell(hero, {}, {row});

  Fire(SpellBulletType::DestroyAfterHitTarget, Point(6000, 20000));
  // The bullet is aimed 10 units away but is used up at the foe, 5 units on, after the usual 14
  // steps.
  EXPECT_EQ(FlyOut(), 14);
  EXPECT_THAT(scene.Hurts(), SizeIs(1));

  scene.ClearOutputs();
  Fire(SpellBulletType::PunctureToTarget, Point(6000, 20000));
  // Flying on to its point takes 29 steps, as 10 - 29 * 0.33 = 0.43, and every step reports a hit.
  EXPECT_EQ(FlyOut(), 29);
  EXPECT_THAT(Hits(), SizeIs(29));
}

TEST_F(BulletTest, ARotatingBulletTurnsItsSharedTargetBackToItsOwner) {
  spell = &scene.Spell(hero);
  const auto target = Point(6000, 11500);
  Fire(SpellBulletType::RotatingTaget, target, kSpeed, {.hitIndexArriveRotatingPos = 2, .hitIndexRotating = 3});
  FlyOut();

  std::vector<int32_t> indexes;
  for (const SpellHitOutput& hit : Hits()) indexes.push_back(hit.hitIndex);
  // Three steps cover enough of the 1.5 units and report index 1, the arrival reports 2, and the
  // two steps back to the hero report 3.
  EXPECT_THAT(indexes, ElementsAre(1, 1, 1, 2, 3, 3));
  // The bullet turns round by rewriting the target it was given, so the caller's own object now
  // names the hero.
  EXPECT_EQ(target->hero, &hero);
}

TEST_F(BulletTest, OneBoundToTheMapEndsOnlyAfterItHasCrossedIt) {
  start = Vec3Ref(-1, 0, 10);
  Fire(SpellBulletType::None, Point(30000, 10000))->notOutSideOfMap = true;
  FlyOut();
  EXPECT_THAT(Hits(), IsEmpty());
  // Starting outside at x = -1 must not end it at once. The accepted range is 13750 to 14080, one
  // step of 330 wide.
  EXPECT_NEAR(Ends().at(0).posX, 13750 + 165, 165);
}

TEST_F(BulletTest, ADelayedBulletWaitsAndIsSynchronisedOnceItFlies) {
  BattleHero& other = scene.Hero();
  CreateDelayBullet(hero,
                    {.createTimeMs = 34,
                     .bulletSpeed = kSpeed,
                     .createPos = start,
                     .attackTarget = Foe(),
                     .spell = spell,
                     .castParam = cast,
                     .notOutSideOfMap = true},
                    &other);
  // A delay of 34 ms outlasts the first update and runs out in the second.
  UpdateDelayCreateBullet(scene.battle(), hero);
  EXPECT_THAT(bullets, IsEmpty());
  UpdateDelayCreateBullet(scene.battle(), hero);
  ASSERT_THAT(bullets, SizeIs(1));
  EXPECT_THAT(hero.delayCreateBullets, IsEmpty());
  EXPECT_TRUE(bullets[0]->notOutSideOfMap);
  // The bullet flies in the hero's list, but its cast names the other hero as caster.
  EXPECT_EQ(bullets[0]->_castParam->caster, &other);

  const auto newer = Fire(SpellBulletType::None, Foe());
  ActorPosSync sync{.actorPosList = {{.updateSpeedModifyRate = 40}}};
  SyncBulletPos(sync, hero, sync.actorPosList[0]);
  // The given entry stays first, and the two bullets follow it, newest first. The older one takes
  // over the entry's speed rate of 40.
  ASSERT_THAT(sync.actorPosList, SizeIs(3));
  EXPECT_EQ(sync.actorPosList[1].actorObjId, newer->_objId);
  EXPECT_EQ(sync.actorPosList[2].updateSpeedModifyRate, 40);
}

}  // namespace
}  // namespace Brask
