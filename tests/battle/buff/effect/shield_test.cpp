/*
 * Covers how shields get their size and what flows into and out of them. The tests create a pool
 * from a row or through the scene, then hurt, heal or tick the creatures and compare the points
 * left, the hit points and the reports. Effects that turn a shield into something else learn which
 * one from the trigger, which From builds. Effects that feed a shield name its buff id instead and
 * keep their rule on the creature, where the order in which such buffs come and go matters.
 */
#include "tests/battle/buff/effect/effect_scene.h"

namespace Brask {
namespace {

class ShieldEffectTest : public BuffEffectScene {
 protected:
  const SpellBuffDesc kShield = OfType(BuffType::Shield);

  // Names the shield as the source of the event. The transforming effects are ticked with this.
  static Shared<EffectTrigger> From(const BattleBuff& shield) {
    const auto trigger = MakeShared<EffectTrigger>();
    trigger->SetTriggerSpellObj(shield);
    return trigger;
  }
};

TEST_F(ShieldEffectTest, EachSourceSizesThePool) {
  auto& caster = scene.Hero({.hp = 4000, .atk = 600, .def = 80, .props = {{Prop::Steal, 3}}});
  BattleHeroExt::SetHp(caster, 3000);
  BattleHeroExt::SetGrepHP(caster, 200);
  // Given by the caster to a creature with 900 Atk, so that a row can point at this creature
  // through the buff's id.
  const int32_t mark = scene.Buff(scene.Hero({.atk = 900}), {}, {}, {.caster = &caster})->DescId;
  const int32_t steal = ToInt(Prop::Steal);
  // 500 thousandths each, except that source 8 takes 500 as points. Source 4 finds the marked
  // creature and takes half of its 900. With an unknown id it falls back on the caster's 600. The
  // last two rows add 20 for each of the caster's 3 points of Steal: 60 fits under 1000, but is
  // cut to 45 in the second.
  const std::vector<std::pair<std::vector<int32_t>, int64_t>> cases = {
      {{0, 500, 0, 0}, 2000},
      {{0, 500, 0, 1}, 300},
      {{0, 500, 0, 2}, 100},
      {{0, 500, 0, 3}, 700},
      {{0, 500, 0, 4, mark}, 450},
      {{0, 500, 0, 4, 12345}, 300},
      {{0, 500, 0, 5}, 50},
      {{0, 500, 0, 7}, 40},
      {{0, 500, 0, 8}, 500},
      {{0, 500, 0, 9, mark, 100}, 850},
      {{0, 500, 0, 11}, 1},
      {{0, 500, 0, 8, 0, 0, steal, 1000, 20}, 560},
      {{0, 500, 0, 8, 0, 0, steal, 45, 20}, 545},
  };
  for (const auto& [params, points] : cases) {
    auto& owner = scene.Hero();
    Give(owner, Type::AddShield, params, kShield, {.caster = &caster});
    EXPECT_THAT(ShieldsOf(owner), ElementsAre(points)) << testing::PrintToString(params);
  }
}

TEST_F(ShieldEffectTest, GainThenCastersRatesThenOwnersRate) {
  auto& caster = scene.Hero({.props = {{Prop::ShieldAddRate, 100}, {Prop::ReductionShieldRate, 500}}});
  auto& owner = scene.Hero({.props = {{Prop::WeakenOrReinforceMakeShieldRate, 200}}});
  BattleHeroExt::SetHp(owner, 500);
  const auto gain = Give(owner, Type::AddAddShieldGain, {1, 200, 400, 300});
  scene.AddBuff(owner, gain->DescId);

  const auto shield = scene.Shield(owner, 1000, {.caster = &caster});
  EXPECT_EQ(shield->shieldMax, 715);  // 1000 x 1.3 x 1.1 x 0.5.
  // The owner's own rate of 1.2 applies to the points and not to the maximum: 715 x 1.2 = 858. The
  // pool thus starts above its maximum.
  EXPECT_EQ(shield->shieldRemain, 858);
  EXPECT_EQ(scene.Hurts().back().chgShield, 858);

  Dispel(*gain);
  // Without the gain, 1000 x 1.1 x 0.5 remains.
  EXPECT_EQ(scene.Shield(owner, 1000, {.caster = &caster})->shieldMax, 550);
}

TEST_F(ShieldEffectTest, ARefillReportsOnlyWhatWasMissing) {
  auto& hero = scene.Hero();
  const auto shield = scene.Shield(hero, 100);
  scene.Shield(hero, 40);
  scene.Hurt(hero, 30);
  // Drops the reports of the set-up, so that just the refills and the end are counted.
  scene.ClearOutputs();

  // The first refill returns the 30 lost, for a total of 140 with the other shield. The second
  // finds the shield full and reports nothing. The end then reports the 40 still held.
  scene.AddBuff(hero, shield->DescId);
  scene.AddBuff(hero, shield->DescId);
  Dispel(*shield);

  std::vector<std::pair<int64_t, int64_t>> reports;
  for (const auto& record : scene.Hurts()) reports.emplace_back(record.chgShield, record.newShield);
  EXPECT_THAT(reports, ElementsAre(std::pair(30, 140), std::pair(0, 40)));
}

TEST_F(ShieldEffectTest, ShieldFromDamageIgnoredSinceAMarker) {
  auto& hero = scene.Hero();
  hero.totalImmuneDamage = 5000;
  // The marker notes the total at this moment, so the 5000 from before do not count, and it must
  // be given between the two changes.
  const int32_t marker = scene.Buff(hero, {})->DescId;
  const int32_t bonus = scene.Buff(hero, {.layerMax = 2}, {}, {.layers = 2})->DescId;
  hero.totalImmuneDamage += 400;

  Give(hero, Type::ShieldHGZD, {marker, 500, bonus, 100}, kShield);
  // Half of the 400 since then is 200, and two bonus layers of 10% each raise it to 240.
  EXPECT_THAT(ShieldsOf(hero), ElementsAre(240));

  Give(hero, Type::ShieldHGZD, {12345}, kShield);
  ExpectError("no buff:12345");
}

TEST_F(ShieldEffectTest, ShieldTurnsIntoTheMissingHitPointsBelowARate) {
  auto& hero = scene.Hero();
  const auto shield = scene.Shield(hero, 500);
  GiveTicking(hero, Type::ShieldTransformHeal, {1000, 0, 0, 800});

  // Exactly at the limit of 800 thousandths nothing happens. The creature has to be below it.
  BattleHeroExt::SetHp(hero, 800);
  Tick(hero, From(*shield).get());
  EXPECT_EQ(HpOf(hero), 800);

  BattleHeroExt::SetHp(hero, 700);
  Tick(hero, From(*shield).get());
  EXPECT_EQ(HpOf(hero), 1000);
  // Only the 300 missing hit points are taken from the 500.
  EXPECT_EQ(shield->shieldRemain, 200);
}

TEST_F(ShieldEffectTest, ShieldRaisesTheMaximumUpToACapThatIsFixedOnce) {
  auto& hero = scene.Hero();
  const auto shield = scene.Shield(hero, 400);
  const auto buff = GiveTicking(hero, Type::ShieldTransformHpMax, {1000, 1, 1, 0, 0, 0, ToInt(Prop::HpMax), 500});

  // The cap is half of the first maximum, 500. The first tick adds 400, the second the last 100
  // and the third nothing. Taking the cap anew from 1400 would allow 700.
  for (const int64_t hpMax : {1400, 1500, 1500}) {
    Tick(hero, From(*shield).get());
    EXPECT_EQ(HpMaxOf(hero), hpMax);
    EXPECT_EQ(HpOf(hero), hpMax);
  }
  Dispel(*buff);
  // The gain stays after the buff, and the shield has not paid for it.
  EXPECT_EQ(HpMaxOf(hero), 1500);
  EXPECT_EQ(shield->shieldRemain, 400);
}

TEST_F(ShieldEffectTest, ACapFromTheCacheHoldsTheGainBackUntilThereIsOne) {
  auto& hero = scene.Hero();
  const auto shield = scene.Shield(hero, 400);
  GiveTicking(hero, Type::ShieldTransformHpMax, {1000, 0, 0, 0, 0, 0, ToInt(Prop::Atk), 500, 1});
  // With no cached properties the cap is zero, so this tick gains nothing.
  hero.ClearPropCache();
  Tick(hero, From(*shield).get());
  EXPECT_EQ(HpMaxOf(hero), 1000);

  // Long enough for Atk to be a valid index. Half of 600 caps the 400 points at 300.
  hero.SetPropCache(std::vector<int64_t>(ToInt(Prop::Atk) + 1, 600));
  Tick(hero, From(*shield).get());
  EXPECT_EQ(HpMaxOf(hero), 1300);
}

TEST_F(ShieldEffectTest, DamageFeedsAShieldUntilTheLastSuchBuffEnds) {
  auto& hero = scene.Hero();
  auto& enemy = scene.Monster();
  const auto shield = scene.Shield(hero, 10);
  Give(hero, Type::ConvertDmgToShield, {shield->DescId, 1000});  // No rule reads what it records.
  scene.Hurt(enemy, 100, {.caster = &hero});
  EXPECT_EQ(shield->shieldRemain, 10);

  const auto first = Give(hero, Type::CauseDmgAddShield, {shield->DescId, 500});
  const auto second = Give(hero, Type::CauseDmgAddShield, {shield->DescId, 100});

  // The second buff's rate now applies: 100 thousandths of 100 damage add 10 to the shield.
  Dispel(*first);
  scene.Hurt(enemy, 100, {.caster = &hero});
  EXPECT_EQ(shield->shieldRemain, 20);

  Dispel(*second);
  EXPECT_FALSE(hero.doDmgToShield);
}

TEST_F(ShieldEffectTest, TheFirstOverflowBuffRules) {
  auto& healer = scene.Hero();
  auto& ally = scene.Hero();
  const int32_t pool = AddBuffRow(kShield).id;
  const auto first = Give(healer, Type::OverflowHealToShield, {pool, 500, 80});
  // Given and ended while the first is active. It neither replaces the first rule nor takes it
  // away on its end.
  Dispel(*Give(healer, Type::OverflowHealToShield, {pool, 1000}));

  // The ally is at full health, so the whole 100 overflows and half becomes shield. The second
  // heal would bring it to 100 and is held at 80.
  for (const int64_t points : {50, 80}) {
    scene.Heal(ally, 100, {.caster = &healer});
    EXPECT_THAT(ShieldsOf(ally), ElementsAre(points));
  }
  Dispel(*first);
  EXPECT_FALSE(healer.overflowHealShield);

  const auto steal = Give(healer, Type::OverflowStealToShield, {pool, 500, 80});
  EXPECT_EQ(healer.overflowStealShield->maxSheild, 80);
  Dispel(*steal);
  EXPECT_FALSE(healer.overflowStealShield);
}

}  // namespace
}  // namespace Brask
