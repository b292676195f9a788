/*
 * Checks effects that heal or swallow healing: pools that absorb heals, queued slices and the
 * chain that turns an enemy's losses into healing.
 */
#include "tests/battle/buff/effect/effect_scene.h"

namespace Brask {
namespace {

class HealEffectTest : public BuffEffectScene {
 protected:
  // Starts the hero at 100 hit points, so that a heal shows in full and is not cut off at the
  // maximum.
  HealEffectTest() { BattleHeroExt::SetHp(hero, 100); }

  BattleHero& Wounded(BattleHero& creature, int64_t hp) {
    BattleHeroExt::SetHp(creature, hp);
    return creature;
  }

  BattleHero& hero = scene.Hero();
};

// The heal of 250 never reaches the hero. The first pool takes 100 and ends, and the second gives
// the other 150 of its 300. Giving that buff again reports an error and does not refill it.
TEST_F(HealEffectTest, DissolvingPoolsAreMadeOnceAndDrainOldestFirst) {
  const auto row = OfType(BuffType::DissolveHeal);
  const auto small = Give(hero, Type::DissolveHeal, {2, 1000}, row);
  const auto large = Give(hero, Type::DissolveHeal, {1, 300}, row);
  scene.Heal(hero, 250);
  EXPECT_EQ(HpOf(hero), 100);
  EXPECT_TRUE(small->needRemove);

  scene.AddBuff(hero, large->DescId);
  ExpectError("error buff");
  EXPECT_EQ(large->dissolveHealRemain, 150);

  Give(hero, Type::DissolveHeal, {1, 300});
  ExpectError("error buff");
  Give(hero, Type::DissolveHeal, {2, 9}, row);
  ExpectError("error param");
}

TEST_F(HealEffectTest, OneQueuedSliceIsUsedAtEachRun) {
  const auto buff = GiveTicking(hero, Type::SecondaryHeal, {});
  Tick(hero);
  // One entry is used per run, and the 0 uses up a run too: 100 + 30 = 130, 130, 135, and then
  // nothing is left.
  At(buff->EffectArgs, 0)->argList = {30, 0, 5};
  for (const int64_t hp : {130, 130, 135, 135}) {
    Tick(hero);
    EXPECT_EQ(HpOf(hero), hp);
  }
}

// The summon has 10 hit points but is passed over, and of two monsters with 900 the first is
// taken. Losing 100 heals 50; the second loss heals only 20, because the chain stops at 70 in all.
TEST_F(HealEffectTest, TheChainTakesTheWeakestMonsterBeforeAnySummon) {
  auto& summoner = scene.Monster();
  Wounded(scene.Summon(summoner), 10);
  auto& weakest = Wounded(scene.Monster(), 900);
  Wounded(scene.Monster(), 900);
  const int32_t shown = AddBuffRow({.attackIdType = ToInt(BuffAttackIdType::ParamAttack)}).id;

  const auto chain = Give(hero, Type::PandaHealChain, {500, 0, 0, shown, 1, 70});
  EXPECT_EQ(SpellBuffSvc::GetBuff(hero, shown)->attacker, &weakest);
  for (const int64_t hp : {150, 170}) {
    scene.Hurt(weakest, 100);
    EXPECT_EQ(HpOf(hero), hp);
  }

  Dispel(*chain);
  EXPECT_THAT(BuffsOf(hero), IsEmpty());
  EXPECT_FALSE(hero.pandaHealChain || weakest.pandaHealChain);
}

// There is one monster, so both chains need the same one. Giving the newer buff again breaks its
// own chain as well, and the monster ends up free.
TEST_F(HealEffectTest, ANewChainBreaksTheOldEvenItsOwn) {
  auto& enemy = scene.Monster();
  auto& ally = scene.Hero();
  const std::vector params = {500, 0, 0, AddBuffRow({}).id};
  const auto older = Give(hero, Type::PandaHealChain, params);
  const auto newer = Give(ally, Type::PandaHealChain, params);
  EXPECT_TRUE(older->needRemove);
  EXPECT_EQ(enemy.pandaHealChain->friendHero, &ally);

  scene.AddBuff(ally, newer->DescId);
  ExpectError("checkBuff is null");
  EXPECT_FALSE(enemy.pandaHealChain);
}

}  // namespace
}  // namespace Brask
