/*
 * Checks the amounts that damaging buffs deal on a tick and how other buffs defer, cap or absorb a
 * hit. Most tests give the victim a ticking buff from one caster with 120 attack and 400 defence,
 * then compare the damage of a tick; rates are in thousandths. Hits that run the damage formula
 * vary a little and are compared within Spread, while stored, deferred and over-time amounts are
 * exact. Earlier hits and buffs stay on the victim, so tests dispel a buff before measuring the
 * next.
 */
#include "config/battle/spell_buff_step_desc.h"
#include "tests/battle/buff/effect/effect_scene.h"

namespace Brask {
namespace {

class BuffDamageTest : public BuffEffectScene {
 protected:
  static constexpr int32_t kReal = ToInt(SpellDamageType::Real);

  // How far the formula's random spread can move a hit that is not over time.
  static int64_t Spread(int64_t damage) { return damage / 50 + 1; }

  BattleHero& caster = scene.Hero({.atk = 120, .def = 400});
  BattleHero& victim = scene.Monster({.hp = 10000});
  const BuffSpec byCaster{.caster = &caster};
};

TEST_F(BuffDamageTest, DotRunsTheFormulaOncePerSnapshot) {
  const auto dot =
      GiveTicking(victim, Type::DOT, {0, kReal, 1000}, OfType(BuffType::Damage, {.relation = kStacks, .layerMax = 5}),
                  {.caster = &caster, .layers = 3});
  BattleHeroExt::SetProp(caster, Prop::Atk, 50);
  // 3 layers * 120: the attack was captured when the buff was given, so the drop to 50 has no
  // effect.
  EXPECT_EQ(TickDamage(victim), 360);

  scene.AddBuff(victim, dot->DescId, byCaster);
  scene.TakeDraws();
  // The same caster adds a fourth layer at the captured 120, and the tick uses no random draw
  // because the formula is not run again.
  EXPECT_EQ(TickDamage(victim), 480);
  EXPECT_EQ(scene.TakeDraws(), 0);
  EXPECT_EQ(scene.Hurts().back().isDot, 1);
  EXPECT_EQ(scene.Hurts().back().damageType, kReal);

  auto& stronger = scene.Hero({.atk = 200});
  scene.AddBuff(victim, dot->DescId, {.caster = &stronger});
  // A different caster renews the snapshot for the whole stack: 5 layers * 200, with the earlier
  // four no longer counted at 120.
  EXPECT_EQ(TickDamage(victim), 1000);
  EXPECT_EQ(scene.Hurts().back().casterId, stronger.objId);
}

TEST_F(BuffDamageTest, MissingInputsAreLoggedAndDealNothing) {
  const std::vector<std::tuple<Type, std::vector<int32_t>, std::string>> cases = {
      {Type::DOT, {0, kReal, 1000}, "no DamageCalcParam"},
      {Type::BuffDmgByDef, {0, kReal, 1000, 0, 1}, "BuffEffectDmgByDef.DoEffectInner not effectTrigger"},
      {Type::DmgByBuffLayer, {1000, kReal, 0, 1}, "BuffEffectDmgByBuffLayer.DoEffectInner not effectTrigger"},
      {Type::BuffDmgByAttacked, {}, "GetDesc no buff"},
      {Type::SetBeHurtMaxDmg, {1, 0}, "BuffEffectSetBeHurtMaxDmg.DoEffectInner buff"},
  };
  for (const auto& [type, params, error] : cases) {
    const auto buff = GiveTicking(victim, type, params, {}, byCaster);
    EXPECT_EQ(TickDamage(victim), 0);
    ExpectError(error);
    // Without this the failed buff would tick again in the next round and log its error there too.
    Dispel(*buff);
  }
}

TEST_F(BuffDamageTest, AmountsOfTheSingleHits) {
  const int32_t atk = ToInt(Prop::Atk);
  // In the first row, 1000 of 120 attack plus 250 of 400 defence makes 220. The first health row
  // takes 10 of 10000 per layer, so 200 for two. The later ones start from 50 of 10000 = 500, held
  // to twice the caster's attack, 240, unless the last flag lifts that limit.
  const std::vector<std::tuple<Type, std::vector<int32_t>, int32_t, int64_t>> cases = {
      {Type::BuffDmgByDef, {0, kReal, 1000, 250}, 1, 220},
      {Type::DmgByBuffLayer, {500, kReal, 10, 0, 0, 1000}, 2, 240},
      {Type::DmgByBuffLayer, {500, kReal, 10, 0, 0, 1000}, 3, 400},
      {Type::BuffOwnerHpRateDamage, {10, kReal, 0, 0, 0, 5}, 2, 200},
      {Type::BuffOwnerHpRateDamage, {50, kReal, atk, 2000}, 1, 240},
      {Type::BuffOwnerHpRateDamage, {50, kReal, atk, 2000, 0, 0, 1}, 1, 200},
      {Type::BuffOwnerHpRateDamage, {50, kReal, atk, 2000, 0, 0, 0, 0, 0, 1}, 1, 500},
  };
  for (const auto& [type, params, layers, damage] : cases) {
    const auto buff = GiveTicking(victim, type, params, {.layerMax = 3}, {.caster = &caster, .layers = layers});
    EXPECT_NEAR(TickDamage(victim), damage, Spread(damage)) << ToString(type) << testing::PrintToString(params);
    EXPECT_EQ(scene.Hurts().back().casterId, caster.objId);
    Dispel(*buff);
  }
}

TEST_F(BuffDamageTest, StrikesBackAtWhoeverCausedTheEvent) {
  GiveTicking(caster, Type::BuffDmgByDef, {0, kReal, 1000, 0, 1});
  const auto trigger = MakeShared<EffectTrigger>();
  // The holder strikes the one named in the trigger. The same parameters without a trigger are an
  // error, as the missing input cases show.
  trigger->triggerCaster = &victim;
  EXPECT_NEAR(TickDamage(caster, trigger.get(), &victim), 120, Spread(120));
}

TEST_F(BuffDamageTest, CountsOnlyWhatHappenedUnderTheBuff) {
  // Lost before the buff exists, so it must not count; otherwise the first tick would already deal
  // 300.
  scene.Hurt(victim, 1000);
  const auto byLoss = GiveTicking(victim, Type::DmgByBuffTimeLoseHp, {0, kReal, 300}, {}, byCaster);
  scene.Hurt(victim, 3);
  // 300 of 3 is 0.9 and is cut to 0. The 3 are not used up: with the next 97 they make 100 and
  // give 30, where 97 alone would give 29.
  EXPECT_EQ(TickDamage(victim), 0);
  scene.Hurt(victim, 97);
  EXPECT_EQ(TickDamage(victim), 30);
  Dispel(*byLoss);

  victim.attackedCount = 20;
  const int32_t id = GiveTicking(victim, Type::BuffDmgByAttacked, {0, kReal}, {}, byCaster)->DescId;
  // Steps at 0, 5 and 10 hits deal 11, 12 and 13. The 7 hits under the buff reach the middle step;
  // counting the earlier 20 as well would give 13.
  for (const int32_t step : {0, 1, 2}) {
    AddRow(SpellBuffEffectDmgByAttackedDesc{.buffId = id, .idx = step, .attackedCount = 5 * step, .damage = 11 + step});
  }
  victim.attackedCount += 7;
  EXPECT_EQ(TickDamage(victim), 12);
}

TEST_F(BuffDamageTest, AmountsFromWhatTheCasterSufferedOrASpellLeft) {
  // Holds the 700 hit to a loss of 200. Base 1 then deals 500 of that loss, which is 100.
  Give(caster, Type::SetBeHurtMaxDmg, {0, 200});
  scene.Hurt(caster, 700);
  for (const auto& [base, damage] : {std::pair(1, 100), std::pair(2, 700)}) {
    const auto buff = GiveTicking(victim, Type::BuffOwnerHpRateDamage, {500, kReal, 0, 0, 0, 0, 0, base}, {}, byCaster);
    EXPECT_NEAR(TickDamage(victim), damage, Spread(damage)) << base;
    Dispel(*buff);
  }

  const auto stored = GiveTicking(victim, Type::DmgByBuffTimeLoseHp, {0, kReal, 1000, 1}, {}, byCaster);
  scene.Hurt(victim, 50);
  // With its fourth parameter set, the buff ignores the 50 just lost and deals nothing until a hit
  // is stored on it.
  EXPECT_EQ(TickDamage(victim), 0);
  stored->YRDMNKHurtData = MakeShared<HurtDataOne>(HurtDataOne{.damage = 77});
  EXPECT_EQ(TickDamage(victim), 77);
}

TEST_F(BuffDamageTest, AReplacedAmountStillTakesTheFormulasDraws) {
  // A stored hit bypasses the formula, so it shows what the hurt rules draw by themselves.
  const auto stored = GiveTicking(victim, Type::DmgByBuffTimeLoseHp, {0, kReal, 1000, 1}, {}, byCaster);
  stored->YRDMNKHurtData = MakeShared<HurtDataOne>(HurtDataOne{.damage = 40});
  scene.TakeDraws();
  EXPECT_EQ(TickDamage(victim), 40);
  // Baseline for the comparisons below, taken from a tick that does not touch the formula.
  const int32_t hurtDraws = scene.TakeDraws();
  Dispel(*stored);

  // The formula of a hit that is not over time and cannot be critical draws its random spread once.
  const auto deferral = Give(victim, Type::BuffDelayDmgAdd, {500, 1, 0, 0, /*Still dealt after its end.*/ 1});
  scene.Hurt(victim, 80);
  Dispel(*deferral);
  GiveTicking(victim, Type::BuffDelayDmg, {1});
  scene.TakeDraws();
  EXPECT_EQ(TickDamage(victim), 40);
  // The deferred 40 replaces the formula's result, but the draw for the spread still happens.
  // Skipping it would shift every later random number of the battle.
  EXPECT_EQ(scene.TakeDraws(), hurtDraws + 1);

  const int32_t id = GiveTicking(victim, Type::BuffDmgByAttacked, {0, kReal}, {}, byCaster)->DescId;
  AddRow(SpellBuffEffectDmgByAttackedDesc{.buffId = id, .attackedCount = 0, .damage = 30});
  scene.TakeDraws();
  EXPECT_EQ(TickDamage(victim), 30);
  EXPECT_GT(scene.TakeDraws(), hurtDraws);
}

TEST_F(BuffDamageTest, DeferredDamageIsSpreadAndDealtSlotBySlot) {
  const auto deferral = Give(victim, Type::BuffDelayDmgAdd, {500, 3, 0, 0, /*Still dealt after its end.*/ 1});
  // The first deferral stays in charge: the hits below are split by its 500 and not by 900.
  Give(victim, Type::BuffDelayDmgAdd, {900, 1});
  EXPECT_EQ(scene.Hurt(victim, 1000).chgHp, -500);
  EXPECT_EQ(scene.Hurt(victim, 4).chgHp, -2);
  EXPECT_EQ(scene.Hurt(victim, 1).chgHp, -1);
  // 500 and 2 were deferred, and half of 1 is cut to 0. The slots add up to 502, with the
  // remainders in the earlier ones.
  EXPECT_THAT(victim.delayDmgInfo.dmgList, ElementsAre(169, 167, 166));

  Dispel(*deferral);
  GiveTicking(victim, Type::BuffDelayDmg, {0});
  for (const int64_t damage : {169, 167, 166, 0}) EXPECT_EQ(TickDamage(victim), damage);
}

TEST_F(BuffDamageTest, OnlyTheDeferringBuffDropsThePendingDamage) {
  const auto deferral = Give(victim, Type::BuffDelayDmgAdd, {500, 1});
  const auto exempt = scene.Buff(victim, Tagged(BuffType2::IgonoreDelayDmg));
  // A hit cast by a buff with this tag is taken in full and leaves nothing pending.
  EXPECT_EQ(scene.Hurt(victim, 100, {.cast = scene.CastParam(caster, *exempt)}).chgHp, -100);
  scene.Hurt(victim, 100);

  // A second deferral that comes and goes must not clear what the first one has stored.
  Dispel(*Give(victim, Type::BuffDelayDmgAdd, {500, 1}));
  EXPECT_THAT(victim.delayDmgInfo.dmgList, ElementsAre(50));
  Dispel(*deferral);
  EXPECT_THAT(victim.delayDmgInfo.dmgList, IsEmpty());

  // Once the deferral is closed, a slot that is pending again is dealt only where no deferral is needed.
  victim.delayDmgInfo.dmgList = {30, 30};
  GiveTicking(victim, Type::BuffDelayDmg, {0});
  EXPECT_EQ(TickDamage(victim), 0);
  GiveTicking(victim, Type::BuffDelayDmg, {1});
  // One slot per tick, so 30 and not 60.
  EXPECT_EQ(TickDamage(victim), 30);
}

TEST_F(BuffDamageTest, TheSmallestCapThatAppliesWins) {
  for (const Type type : {Type::SetBeHurtMaxDmg, Type::SetLostHpLimit}) {
    auto& hero = scene.Hero({.hp = 10000});
    // Mode 1 is a rate of maximum health, 100 of 10000 = 1000, while mode 0 is a flat amount.
    Give(hero, type, {1, 100});
    // The lowest number of the three, but its check type does not cover these hits, so it must not
    // win.
    Give(hero, type, {0, 200, 0, ToInt(HurtMaxDmgCheckType::OnlySingleDamageSpell)});
    const auto small = Give(hero, type, {0, 500});
    // Giving the same cap again does not raise it: the next hit is still held to 500.
    scene.AddBuff(hero, small->DescId);
    EXPECT_EQ(scene.Hurt(hero, 800).chgHp, -500);
    EXPECT_EQ(scene.Hurt(hero, 400).chgHp, -400);

    Dispel(*small);
    // The flat cap is gone and the rate decides. 1000 is a tenth of the maximum, not of the 9100
    // that are left.
    EXPECT_EQ(scene.Hurt(hero, 1200).chgHp, -1000);
  }
}

TEST_F(BuffDamageTest, AbsorbBuffsShareOneRecord) {
  const auto saver = Give(victim, Type::AbsorbDmgToSave, {500, 0, 0, 1, 1000}, {}, byCaster);
  EXPECT_EQ(scene.Hurt(victim, 400).chgHp, -400);
  // Half of 400 would be 200, but the record is limited to 1000 of the caster's attack, 120. The
  // hit itself is not reduced.
  EXPECT_EQ(victim.absorbDmgInfo->absorbDmgValue, 120);

  Give(victim, Type::AbsorbDmgAndImmune, {100});
  EXPECT_EQ(scene.Hurt(victim, 400).chgHp, 0);
  // 100 of 400 makes 40, which replaces the 120 instead of adding to it, while the hit does no
  // damage.
  EXPECT_EQ(victim.absorbDmgInfo->absorbDmgValue, 40);

  Dispel(*saver);
  // Ending the saver drops the record although the immunity buff is still there, so readers must
  // expect it to be null.
  EXPECT_FALSE(victim.absorbDmgInfo);
}

}  // namespace
}  // namespace Brask
