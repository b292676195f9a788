/*
 * Checks how a heal is absorbed, capped, turned into a shield or into damage, and how damage
 * becomes healing through life steal and a linked pair. Creatures have 1000 hit points unless a
 * test says otherwise, and most tests first hurt the one to be healed so that there is room. Rates
 * are in thousandths. The scene runs the heal or hit, and the test then reads the returned record,
 * the hit points or the shield left behind. Records pile up within a scene, so tests that count
 * them must allow for their own preparing hits.
 */
#include "battle/hero/rules/hurt/heal.h"

#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "tests/battle/hero/rules/creature_test.h"

namespace Brask {
namespace {

using testing::ElementsAre;

class HealTest : public CreatureTest {
 protected:
  Shared<SpellCastParam> StealingCast(BattleHero& caster, int32_t rate) {
    BattleSpell& spell = scene.Spell(caster);
    spell.CanLifeSteal = true;
    spell.LifeStealRate = rate;
    return scene.CastParam(caster, spell);
  }

  // Both ends hold the same chain, with the ally as its caster. They keep it alive after this
  // returns, so a test can set the rates through the reference and both sides see them.
  PandaHealChain& Link(BattleHero& ally, BattleHero& enemy) {
    const auto chain =
        MakeShared<PandaHealChain>(PandaHealChain{.friendHero = &ally, .enemy = &enemy, .caster = &ally});
    ally.pandaHealChain = chain;
    enemy.pandaHealChain = chain;
    return *chain;
  }
};

TEST_F(HealTest, AbsorbingBuffsEatFirstAndTheOverflowIsReported) {
  auto& hero = scene.Hero();
  scene.Hurt(hero, 100);
  const auto curse = Marker(hero);
  curse->dissolveHealRemain = 80;
  hero.dissolveHealBuff.push_back(curse);

  // The curse eats all 50 and has 30 left, so it is not yet due for removal.
  EXPECT_EQ(scene.Heal(hero, 50).chgHp, 0);
  EXPECT_FALSE(curse->needRemove);

  // The last 30 of the curse leave 500 of 530. At 900 of 1000 only 100 fit, so 400 overflow, yet
  // chgHp reports the full 500.
  const auto heal = scene.Heal(hero, 530);
  EXPECT_EQ(std::tuple(heal.chgHp, heal.newHp, heal.overflowHeal), std::tuple(500, 1000, 400));
  EXPECT_TRUE(curse->needRemove);
}

TEST_F(HealTest, TheDeadAreNotHealedAndACurseTurnsHealsToDamage) {
  auto& fallen = scene.Hero();
  auto& cursed = scene.Hero();
  scene.Hurt(fallen, 1000);
  HeroStateSvc::AddState(cursed, HeroStateID::HealToDmg);

  scene.Heal(fallen, 100);
  EXPECT_EQ(scene.Heal(cursed, 100).hurtType, 0);
  EXPECT_EQ(std::tuple(HpOf(fallen), HpOf(cursed)), std::tuple(0, 900));
}

TEST_F(HealTest, OverflowFillsAShieldUpToItsCap) {
  auto& healer = scene.Hero({.hp = 2000, .props = {{CSPropIDType::ReductionShieldRate, 500}}});
  auto& hero = scene.Hero();
  healer.overflowHealShield = MakeShared<OverflowHealShield>(
      OverflowHealShield{.transRate = 500, .buffId = AddBuffRow({}).id, .shieldHeal = 100, .srcBuff = Marker(healer)});

  scene.Heal(hero, 300, {.caster = &healer});
  // The hero is unhurt, so all 300 overflow and half of it makes 150. The healer's reduction of
  // shields does not touch this value.
  EXPECT_EQ(healer.overflowHealShield->shieldBuff->shieldRemain, 150);
  scene.Heal(hero, 300, {.caster = &healer});
  // Another 150 would make 300. The cap is 100 thousandths of the healer's 2000, not of the hero's
  // 1000.
  EXPECT_EQ(healer.overflowHealShield->shieldBuff->shieldRemain, 200);
}

TEST_F(HealTest, LifeStealCountsTheDamageBeforeShieldsUnderEveryRate) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::Steal, 100},
                                     {CSPropIDType::Heal, 500},
                                     {CSPropIDType::BeHeal, 1000},
                                     {CSPropIDType::ReductionStealRate, 250}}});
  auto& monster = scene.Monster();
  scene.Hurt(hero, 500);
  Pool(monster, 900);
  // Drops the record of the preparing hit, so that the order checked below is that of the steal
  // and the blow alone.
  scene.ClearOutputs();

  // 400 * 20 % * 1.5 * 2 * 0.75
  scene.Hurt(monster, 400, {.cast = StealingCast(hero, 100)});
  // The caster's 100 and the spell's 100 add up to the 20 %. The shield takes the whole blow, yet
  // 180 is still stolen, and the heal is recorded before the hit.
  EXPECT_EQ(HpOf(hero), 680);
  EXPECT_THAT(HurtTargets(), ElementsAre(hero.objId, monster.objId));
}

TEST_F(HealTest, AStealShieldIsReducedOnItsWholeValue) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::ReductionShieldRate, 500}}});
  auto& monster = scene.Monster();
  hero.overflowStealShield = MakeShared<OverflowStealShield>(
      OverflowStealShield{.transRate = 1000, .buffId = AddBuffRow({}).id, .srcBuff = Marker(hero)});
  const auto cast = StealingCast(hero, 1000);

  scene.Hurt(monster, 100, {.cast = cast});
  scene.Hurt(monster, 100, {.cast = cast});
  // The first steal gives 100, halved to 50. The second makes 150 together with that, halved to
  // 75; reducing only the new part would give 100.
  EXPECT_EQ(hero.overflowStealShield->shieldBuff->shieldRemain, 75);
}

TEST_F(HealTest, StealTurnedToDamageEndsAtZeroOrAtTheDepthLimit) {
  auto& hero = scene.Hero();
  auto& monster = scene.Monster();
  HeroStateSvc::AddState(monster, HeroStateID::HealToDmg);

  // Stealing from a cursed target hurts it again with the same cast, which steals once more.
  // Halving gives 8, 4, 2 and 1, and the half point after that is cut to zero and ends it.
  scene.Hurt(monster, 8, {.cast = StealingCast(hero, 500)});
  EXPECT_EQ(HpOf(monster), 1000 - (8 + 4 + 2 + 1));
  EXPECT_EQ(scene.Hurts().size(), 4U);

  // At the full rate each step gives 1 again and would not run out, so the depth limit has to stop
  // it: one hit and then that many conversions.
  scene.Hurt(monster, 1, {.cast = StealingCast(hero, 1000)});
  EXPECT_EQ(HpOf(monster), 985 - 1 - BattleHeroSvc::MaxStealConversionDepth);
}

TEST_F(HealTest, ThePandaChainHealsWithinItsLimitForEachSecond) {
  auto& ally = scene.Hero();
  auto& enemy = scene.Monster();
  scene.Hurt(ally, 900);
  PandaHealChain& chain = Link(ally, enemy);
  chain.dmgToHealRate = 500;
  chain.secHealLimit = 80;

  scene.Hurt(enemy, 100);
  EXPECT_EQ(HpOf(ally), 150);
  // Still inside the same second: the first hit used 50 of the 80, so this one heals 30 instead of
  // 50. One frame more opens a new second with the full limit.
  scene.Frames(30);
  scene.Hurt(enemy, 100);
  EXPECT_EQ(HpOf(ally), 180);
  scene.Frames(1);
  scene.Hurt(enemy, 100);
  EXPECT_EQ(HpOf(ally), 230);
}

TEST_F(HealTest, ThePandaChainPaysOutOnADeathWithoutACast) {
  auto& ally = scene.Hero();
  auto& enemy = scene.Monster();
  scene.Hurt(ally, 900);
  PandaHealChain& chain = Link(ally, enemy);
  chain.enemyDieHealFriendRate = 250;
  chain.effectBuffId = Marker(enemy)->DescId;

  // The death rules are called directly, with null for the cast. The payout must work without it,
  // and its record then carries spell level 0. The ally rises from 100 by a quarter of 1000, and
  // the buff named by the chain leaves the enemy.
  BattleHeroSvc::OnHeroDie(scene.battle(), enemy, ally, nullptr, 1);
  EXPECT_EQ(HpOf(ally), 350);
  EXPECT_THAT(BuffsOf(enemy), testing::IsEmpty());
  EXPECT_EQ(scene.Hurts().back().spellLv, 0);
}

TEST_F(HealTest, KeepingTheOldRateHealsButNeverHurts) {
  auto& hero = scene.Hero();
  scene.Hurt(hero, 600);
  const auto cast = scene.CastParam(hero);

  // From 400, a rate of 750 lifts the hero to 750. A rate of 100 would mean 100, which is lower,
  // so the hit points stay, though a record is still written.
  for (const auto& [oldRate, hp] : {std::pair(750, 750), std::pair(100, 750)}) {
    BattleHeroSvc::SyncHpForHpMax(scene.battle(), hero, *cast->spellObj, *cast, 1, true, false, 1, oldRate);
    EXPECT_EQ(scene.Hurts().back().newHp, hp);
  }
  EXPECT_EQ(scene.Hurts().size(), 3U);
}

}  // namespace
}  // namespace Brask
