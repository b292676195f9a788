/*
 * Checks trigger effects that change times: the interval of another buff, the durations of buffs
 * given and received, and spell cooldowns. Each test raises Win to apply a change, reads it from
 * the hero, the spell or the other buff, and then dispels the source to see the change withdrawn.
 * Raising twice shows whether a second run adds to the first or replaces it.
 */
#include "battle/spell/book/spell_cooldown.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

class TimeEffectsTest : public BuffTest {
 protected:
  static SpellBuffDesc Stacking() {
    return On(Event::Win, 0, 0, {.relation = ToInt(BuffRelationType::AddLayer), .layerMax = 9});
  }
  BattleSpell& AutoSpell(int32_t cooldown) {
    return scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Auto), .cd = cooldown});
  }
  // This is the full length of the cooldown after cuts, whereas the spell's `cd` field is the time
  // still left. The tests compare both because a flush changes them separately.
  int32_t CooldownOf(const BattleSpell& spell) { return BattleSpellCDSvc::GetSpellCd(hero, spell); }

  BattleHero& hero = scene.Hero();
};

TEST_F(TimeEffectsTest, IntervalShrinksOnlyPastTheLimitAndThenFollowsLostLayers) {
  const auto other = scene.Buff(hero, {.id = 7});
  const auto buff = scene.Buff(hero, Stacking(), {Effect(EffectType::BuffReduceBuffCD, {7, 100, 300})}, {.layers = 3});
  // Three layers at 100 each only reach the limit of 300 and do not pass it, so nothing is reduced
  // yet.
  Raise(hero, Event::Win);
  EXPECT_EQ(other->reduceCD, 0);

  scene.AddBuff(hero, buff->DescId);
  Raise(hero, Event::Win);
  // The fourth layer makes 400, which is cut to 300. From then on the value follows the layers
  // without another event: 300 at four and three, 200 at two, 100 at one.
  for (const int32_t expected : {300, 300, 200, 100}) {
    EXPECT_EQ(other->reduceCD, expected) << buff->Layer;
    Dispel(*buff, 1);
  }
  EXPECT_EQ(other->reduceCD, 0);
}

TEST_F(TimeEffectsTest, EachDurationModifierChangesOnceAndIsRestored) {
  const auto modifiers = [&] {
    const HeroSpellExt& ext = hero.spellExt;
    // The order matches the four rows below, so each expected number can be read off its own row.
    return std::vector{ext.addPositiveBuffTime, ext.addNegativeBuffTime, ext.beAddPositiveBuffTime,
                       ext.beAddNegativeBuffTime};
  };
  const auto buff = scene.Buff(
      hero, On(Event::Win),
      {Effect(EffectType::ChgBuffTimeByType, {1, 1, 100}), Effect(EffectType::ChgBuffTimeByType, {1, 2, 200}),
       Effect(EffectType::ChgBuffTimeByType, {2, 1, 300}), Effect(EffectType::ChgBuffTimeByType, {0, 0, -500})});

  Raise(hero, Event::Win);
  // A second run must not add again, or the first modifier would be 200 instead of 100.
  Raise(hero, Event::Win);
  EXPECT_THAT(modifiers(), ElementsAre(100, 200, 300, -500));

  Dispel(*buff);
  EXPECT_THAT(modifiers(), ElementsAre(0, 0, 0, 0));
}

TEST_F(TimeEffectsTest, FlushPrefersCoolingThenReadySpellsAndCutsOnlyTwo) {
  auto& ready = AutoSpell(5000);
  auto& cooling = AutoSpell(5000);
  // Its long cooldown keeps this spell out of the choice, and its 3000 left must still be there at
  // the end.
  auto& once = AutoSpell(200000);
  const auto buff = scene.Buff(hero, On(Event::Win), {Effect(EffectType::FlushCdXYEZ, {500})});
  ready.cd = 0;
  cooling.cd = once.cd = 3000;
  // Draws made during setup are discarded so that the count below covers one run only.
  scene.TakeDraws();

  Raise(hero, Event::Win);
  EXPECT_EQ(std::tuple(cooling.cd, CooldownOf(cooling), CooldownOf(ready)), std::tuple(0, 4500, 5000));
  EXPECT_EQ(scene.TakeDraws(), 1);

  cooling.cd = 3000;
  Raise(hero, Event::Win);
  // The cooling spell was cut already, so the ready one is taken and goes from 5000 to 4500, while
  // the 3000 left on the first stays.
  EXPECT_EQ(std::tuple(cooling.cd, CooldownOf(ready)), std::tuple(3000, 4500));

  auto& third = AutoSpell(5000);
  third.cd = 3000;
  Raise(hero, Event::Win);
  // Two spells are cut by now. The third still has its remaining time cleared, but its full
  // cooldown stays at 5000.
  EXPECT_EQ(std::tuple(third.cd, CooldownOf(third), once.cd), std::tuple(0, 5000, 3000));

  Dispel(*buff);
  EXPECT_THAT(hero.cutSpellCdTimeMap, IsEmpty());
}

TEST_F(TimeEffectsTest, LaterRunReplacesTheCutOfItsRow) {
  auto& named = AutoSpell(5000);
  auto& other = AutoSpell(5000);
  const auto buff = scene.Buff(hero, Stacking(),
                               {Effect(EffectType::ConditionCutCd, {1, 100, 0, 0, 0, 0, 1}),
                                Effect(EffectType::ConditionCutCd, {2, 400, named.DescId})},
                               {.layers = 3});

  Raise(hero, Event::Win);
  Raise(hero, Event::Win);
  // The first row cuts 100 thousandths of 5000 for each of 3 layers, 1500 in all, and the second
  // takes 400 more from the named spell: 5000 - 1900 = 3100. If runs added up, the cuts would
  // double.
  EXPECT_EQ(CooldownOf(named), 3100);
  EXPECT_EQ(CooldownOf(other), 3500);

  Dispel(*buff);
  EXPECT_EQ(CooldownOf(named), 5000);

  Dispel(*scene.Buff(hero, {}, {Effect(EffectType::ConditionCutCd, {3, 100})}));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("func:3 error")));
}

}  // namespace
}  // namespace Brask
