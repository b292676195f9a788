/*
 * Exercises the effects that move a creature's maximum hit points, and the current hit points that
 * follow. Gains and losses are given as buff rows or passed straight to the static functions, and
 * the tests read the resulting maximum, the hit points and the properties that book the change.
 * Some changes are taken back when their buff ends and others stay, so several tests dispel the
 * buff and look again. The last two tests cover limits and conditional losses, which are filed in
 * lists on the creature.
 */
#include "battle/buff/effect/property/hp_max.h"

#include "tests/battle/buff/effect/effect_scene.h"

namespace Brask {
namespace {

class HpMaxEffectTest : public BuffEffectScene {};

TEST_F(HpMaxEffectTest, SourcesCapAndModes) {
  auto& caster = scene.Hero({.hp = 4000, .atk = 600});
  BattleHeroExt::SetHp(caster, 3000);
  // Rates are in thousandths and the owner starts at 1000. Source 5 takes the caster's maximum,
  // 100 of 1000 x 4000 = 400, and source 6 its current 3000, so 300. Source 2 is a plain amount.
  // In the capped row 4000 is held to 250. A seventh number of 1 makes 700 the new maximum instead
  // of adding it.
  const std::vector<std::pair<std::vector<int32_t>, int64_t>> cases = {
      {{1, 100}, 1100},
      {{2, 77}, 1077},
      {{3, 500}, 1050},
      {{4, 5000}, 1000},  // It has no creator.
      {{5, 100}, 1400},
      {{6, 100}, 1300},
      {{9, 100}, 1060},
      {{5, 1000, 0, 0, 1, 250}, 1250},
      {{2, 700, 0, 0, 0, 0, 1}, 700},
      {{2, 700, 0, 0, 0, 0, 2}, 1000},
  };
  for (const auto& [params, hpMax] : cases) {
    auto& owner = scene.Hero();
    Give(owner, Type::AddHpMax, params, {}, {.caster = &caster});
    EXPECT_EQ(HpMaxOf(owner), hpMax) << testing::PrintToString(params);
    // The hit points rise by the whole gain, so a full creature stays full, and they come down
    // with the maximum where that falls to 700.
    EXPECT_EQ(HpOf(owner), hpMax) << testing::PrintToString(params);
  }

  // A negative maximum is refused with an error.
  Give(caster, Type::AddHpMax, {2, -5, 0, 0, 0, 0, 1});
  ExpectError("needHpmaxChg -5 hpmaxChg -5 param1 2");
}

TEST_F(HpMaxEffectTest, EachRunAddsTheDifferenceAndTheEndTakesAllBack) {
  auto& hero = scene.Hero();
  // Two layers give 200 at first. The third raises the total to 300, of which only the missing 100
  // is added. Adding the total on each run would end at 1500.
  const auto buff = Give(hero, Type::AddHpMax, {2, 100}, {.relation = kStacks, .layerMax = 3}, {.layers = 2});
  scene.AddBuff(hero, buff->DescId);
  EXPECT_EQ(HpMaxOf(hero), 1300);
  EXPECT_EQ(BattleHeroExt::GetInitHpMax(hero), 1300);

  Dispel(*buff);
  EXPECT_EQ(HpMaxOf(hero), 1000);
  EXPECT_EQ(PropOf(hero, Prop::ExtraHpMax), 0);
  // The creature was full at 1300, so the end of the buff also costs it 300 hit points, and this
  // is reported.
  EXPECT_EQ(scene.Hurts().back().chgHp, -300);
}

TEST_F(HpMaxEffectTest, TheHealCanKeepTheRateOrBeLeftOut) {
  // Both start at 250 of 1000 and double the maximum. The fourth number keeps the share of a
  // quarter, which gives 500. The eighth leaves the hit points alone.
  for (const auto& [params, hp] :
       {std::pair(std::vector{2, 1000, 0, 1}, 500), std::pair(std::vector{2, 1000, 0, 0, 0, 0, 0, 1}, 250)}) {
    auto& hero = scene.Hero();
    BattleHeroExt::SetHp(hero, 250);
    Give(hero, Type::AddHpMax, params);
    EXPECT_EQ(HpOf(hero), hp);
  }
}

TEST_F(HpMaxEffectTest, LossesStopAtOneAndTheExcessCountsAsAGain) {
  auto& hero = scene.Hero();
  BuffEffectAddHpMax::ChangeLoseHpMax(hero, -400, nullptr);
  EXPECT_EQ(HpMaxOf(hero), 600);
  // Only 400 has been lost so far, so giving back 401 is refused as a whole, not cut down to 400.
  BuffEffectAddHpMax::ChangeLoseHpMax(hero, 401, nullptr);
  EXPECT_EQ(HpMaxOf(hero), 600);

  HeroStateSvc::AddState(hero, HeroStateID::ImmuneDecHpMax);
  BuffEffectAddHpMax::ChangeHpMax(hero, -700, nullptr);
  EXPECT_EQ(HpMaxOf(hero), 600);

  HeroStateSvc::SubState(hero, HeroStateID::ImmuneDecHpMax);
  // 600 - 700 would end 101 below the floor of 1. Those 101 are taken off the recorded loss, 400
  // to 299, and so show up on top of the 1.
  BuffEffectAddHpMax::ChangeHpMax(hero, -700, nullptr);
  EXPECT_EQ(PropOf(hero, Prop::LoseHpMax), 400 - 101);
  EXPECT_EQ(HpMaxOf(hero), 1 + 101);
  EXPECT_FALSE(hero.isDead);
}

TEST_F(HpMaxEffectTest, LossByRateAccumulatesUnderItsCap) {
  auto& hero = scene.Hero();
  // The cap is worked out from Atk and comes to 170. The first tick wants 200 of 1000 and gets
  // 170. The second wants 20% of 830, which is 166 and fits, so 664 remains. The loss outlasts the
  // buff.
  const auto buff = GiveTicking(hero, Type::LoseHpMaxByRate, {200, 2, ToInt(Prop::Atk), 1700});
  Tick(hero);
  EXPECT_EQ(HpMaxOf(hero), 830);
  Tick(hero);
  Dispel(*buff);
  EXPECT_EQ(HpMaxOf(hero), 664);
}

TEST_F(HpMaxEffectTest, LossByDamageCountsEachHitOnce) {
  auto& hero = scene.Hero();
  GiveTicking(hero, Type::LoseHpMaxByRate, {500, 1});
  const auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerSpellCastParam = scene.CastParam(scene.Monster());
  // Half of 300 is 150. The second tick brings the same cast and the third none, and neither takes
  // anything more.
  trigger->triggerSpellCastParam->spellObj->TotalValidDamage = 300;

  Tick(hero, trigger.get());
  Tick(hero, trigger.get());
  Tick(hero);
  EXPECT_EQ(HpMaxOf(hero), 850);
}

TEST_F(HpMaxEffectTest, TheTransientCutIsAnOffsetSoItsUndoOvershoots) {
  auto& hero = scene.Hero();
  const auto buff = Give(hero, Type::LoseHpMaxByRate, {200, 0});
  EXPECT_EQ(HpMaxOf(hero), 800);
  Dispel(*buff);
  EXPECT_EQ(HpMaxOf(hero), 1200);
}

TEST_F(HpMaxEffectTest, LosingTheLastHitPointsWithTheMaximumKills) {
  auto& hero = scene.Hero();
  // A tenth of the maximum is 100, and this mode takes as much from the hit points, which are
  // exactly 100. A mere clamp to the new maximum of 900 would have left the creature alive.
  BattleHeroExt::SetHp(hero, 100);
  const auto lastWords = Listen(hero, Event::SelfDie);
  Give(hero, Type::LoseHpMaxByRate, {100, 3});
  EXPECT_EQ(hero.dieReason, HeroDieReason::Kill);
  EXPECT_EQ(lastWords->execCount, 1);
}

TEST_F(HpMaxEffectTest, ALostHpLimitIsFiledOnceNeedsALimitAndShowsItsBuffWhenItHolds) {
  auto& hero = scene.Hero({.hp = 10000});
  // Put on another creature just to have a row whose id the limit can name.
  const auto shown = scene.Buff(scene.Hero(), {});
  const auto limit = Give(hero, Type::SetLostHpLimit, {1, 30, 0, 0, shown->DescId});
  scene.AddBuff(hero, limit->DescId);
  ASSERT_EQ(Count(hero.lostHpList), 1);
  // 30 thousandths of 10000. Adding the buff again has not filed a second entry.
  EXPECT_EQ(hero.lostHpList[0]->maxDmg, 300);

  EXPECT_EQ(scene.Hurt(hero, 300).chgHp, -300);
  EXPECT_FALSE(SpellBuffSvc::GetBuff(hero, shown->DescId));
  // One point over the limit is cut off, and only then does the named buff appear. The hit of
  // exactly 300 did not count as held back.
  EXPECT_EQ(scene.Hurt(hero, 301).chgHp, -300);
  EXPECT_TRUE(SpellBuffSvc::GetBuff(hero, shown->DescId));

  Dispel(*limit);
  EXPECT_THAT(hero.lostHpList, IsEmpty());
  // A limit of zero is reported and not filed. Otherwise it would turn all damage away.
  const auto useless = Give(hero, Type::SetLostHpLimit, {1, 0});
  ExpectError("BuffEffectSetLostHpLimit.DoEffectInner buff " + std::to_string(useless->DescId) + " error param 1-0");
  EXPECT_THAT(hero.lostHpList, IsEmpty());
}

TEST_F(HpMaxEffectTest, ConditionalLossRegistersOnce) {
  auto& hero = scene.Hero();
  const auto buff = Give(hero, Type::ConditionLoseHpMax, {});
  scene.AddBuff(hero, buff->DescId);
  ExpectError("arg1 is had");
  ASSERT_EQ(Count(hero.loseHpMaxDatas), 1);
  // The row is empty, so this is the rate used when none is given.
  EXPECT_EQ(hero.loseHpMaxDatas[0]->transRate, 1000);

  Dispel(*buff);
  EXPECT_THAT(hero.loseHpMaxDatas, IsEmpty());
}

}  // namespace
}  // namespace Brask
