/*
 * Fires bullets from buffs that an archer puts on an ally, then checks whom they aim at and where
 * they start and end. `Fire` returns the bullets of one run and `AimedAt` turns them into target
 * ids. The creatures stand in a line at x 6000, so distances between them are differences in z.
 */
#include "battle/damage/state/bullet.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

class BuffBulletsTest : public BuffTest {
 protected:
  // The bullets of one run of a buff that `archer` has put on `ally`. The first parameter, the spell, is filled in.
  std::vector<Shared<BattleBulletObj>> Fire(EffectType type, std::vector<int32_t> params) {
    // The row's own parameters thus begin one place later than in the lists that the tests pass.
    params.insert(params.begin(), arrow.DescId);
    const auto& bullets = archer.spellCastingInst._bulletList;
    // The list still holds the bullets of earlier runs. Remembering the count and not an iterator
    // keeps this valid when the list grows.
    const int32_t earlier = Count(bullets);
    scene.Buff(ally, {}, {Effect(type, params)}, {.caster = &archer});
    return {bullets.begin() + earlier, bullets.end()};
  }

  // 0 stands for a position.
  std::vector<uint32_t> AimedAt(int32_t rule, int32_t radius = 0, int32_t count = 0) {
    std::vector<uint32_t> ids;
    for (const auto& bullet : Fire(EffectType::BuffCreateBullet, {0, rule, 0, 1, radius, count})) {
      ids.push_back(bullet->_attackTarget->hero ? bullet->_attackTarget->hero->objId : 0);
    }
    return ids;
  }

  // The tolerance of 5 absorbs the rounding of turned offsets.
  static void ExpectStart(const BattleBulletObj& bullet, int32_t x, int32_t z) {
    EXPECT_NEAR(bullet._pos->x.AsThousandths(), x, 5);
    EXPECT_NEAR(bullet._pos->z.AsThousandths(), z, 5);
  }

  // Seen from the ally at 16000, `middle` is 2000 away and `near` 3000. The ally faces 90 degrees,
  // which is toward growing x.
  BattleHero& archer = scene.Hero({.x = 6000, .z = 10000});
  BattleHero& ally = scene.Hero({.x = 6000, .z = 16000, .facing = 90});
  BattleHero& far = scene.Monster({.x = 6000, .z = 30000});
  BattleHero& middle = scene.Monster({.x = 6000, .z = 18000});
  BattleHero& near = scene.Monster({.x = 6000, .z = 13000});
  BattleSpell& arrow = scene.Spell(archer, {.bulletType = 1, .bulletSpeed = 10000});
};

// Rule 3 reaches `near` at 3000 with a radius of 2500 but not with 2499, so 500 is granted beyond
// the radius. A count of 0 gives one target and -1 gives none; the eight repeats would expose a
// random pick. Rule 6 takes the hurt ally, although the summon has lost more.
TEST_F(BuffBulletsTest, EachRuleFindsItsTargets) {
  scene.Hurt(scene.Summon(archer), 900);
  scene.Hurt(ally, 500);

  EXPECT_THAT(AimedAt(2), ElementsAre(ally.objId));
  EXPECT_THAT(AimedAt(3, 2500, 5), ElementsAre(near.objId, middle.objId));
  EXPECT_THAT(AimedAt(3, 2499, 5), ElementsAre(middle.objId));
  EXPECT_THAT(AimedAt(3, 2500, -1), IsEmpty());
  for (int32_t i = 0; i < 8; ++i) EXPECT_THAT(AimedAt(3, 2500, 0), ElementsAre(near.objId));
  EXPECT_THAT(AimedAt(4), ElementsAre(far.objId, middle.objId, near.objId));
  EXPECT_THAT(AimedAt(6), ElementsAre(ally.objId));
  EXPECT_THAT(AimedAt(7), IsEmpty());
}

// Both a creature and a position are selected from the start. The creature has precedence while it
// lives, and the 0 after its death shows a bullet aimed at a position.
TEST_F(BuffBulletsTest, SelectedPositionServesOnlyOnceTheSelectedCreatureIsDead) {
  archer.spellCastingInst._selectHero = &far;
  archer.spellCastingInst._selectPosition = Vector3IntFloat(1000, 0, 20000);
  EXPECT_THAT(AimedAt(5), ElementsAre(far.objId));

  scene.Kill(far);
  EXPECT_THAT(AimedAt(5), ElementsAre(0));
}

TEST_F(BuffBulletsTest, StartIsTurnedByTheSpellsAngleButTheFlightIsNot) {
  arrow.bulletCreateAngle = 90;
  arrow.bulletCreateDis = 1000;
  // The way from archer to ally is along z. Turned by 90 degrees, the row's offset of 2000 points
  // along x, so the start is 6000 + 2000 = 8000; the spell's own 1000 is not used here.
  ExpectStart(*Fire(EffectType::BuffCreateBullet, {0, 2, 2000}).at(0), 8000, 10000);
  ExpectStart(*Fire(EffectType::BuffCreateBullet, {1, 4, 0}).at(0), 6000, 16000);

  // Here the spell's 1000 applies, giving a start at x 7000. The flight keeps the unturned
  // direction: 4000 along z, from 10000 to 14000.
  const auto towardOwner = Fire(EffectType::BuffCreateBulletPosDir, {1, 2, 4000}).at(0);
  ExpectStart(*towardOwner, 7000, 10000);
  EXPECT_NEAR(towardOwner->_attackTarget->posX, 7000, 5);
  EXPECT_NEAR(towardOwner->_attackTarget->posZ, 14000, 5);

  // Starts from the ally: its facing along x, turned by 90 degrees, points to smaller z, so 16000
  // - 1000 = 15000. The flight follows the facing itself, from x 6000 to 10000.
  const auto alongOwnersFacing = Fire(EffectType::BuffCreateBulletPosDir, {1, 1, 4000}).at(0);
  ExpectStart(*alongOwnersFacing, 6000, 15000);
  EXPECT_NEAR(alongOwnersFacing->_attackTarget->posX, 10000, 5);
}

TEST_F(BuffBulletsTest, SpellWithoutBulletsIsReported) {
  arrow.bulletType = SpellBulletType::None;
  EXPECT_THAT(Fire(EffectType::BuffCreateBullet, {0, 2}), IsEmpty());
  EXPECT_THAT(Fire(EffectType::BuffCreateBulletPosDir, {}), IsEmpty());
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("BuffEffectBuffCreateBullet.DoEffectInner caster"),
                                              HasSubstr("BuffEffectBuffCreateBulletPosDir.DoEffect caster")));
}

}  // namespace
}  // namespace Brask
