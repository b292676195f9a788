/*
 * Checks how effects compute and apply changes of hit points and shields: damage, heals, kills,
 * stored hits and damage over time. Amount tests prepare the properties, buffs and trigger values
 * that feed the formulas, then run rows against the foe and compare the signed change. Other tests
 * make real casts and also read the hurt records. The foe has 1,000,000 hit points and the hero an
 * attack of 1000, so rates in thousandths turn into round numbers. State kept in the cast or the
 * trigger carries over from row to row.
 */
#include "battle/buff/rules/buff_queries.h"
#include "battle/damage/state/damage_records.h"
#include "tests/battle/damage/effect/effect_test.h"

namespace Brask {
namespace {

struct AmountCase {
  EffectType type;
  std::vector<int32_t> params;
  int64_t amount;
};

class HurtEffectTest : public EffectTest {
 protected:
  // By how much the row changes the hit points of `foe`.
  int64_t Change(Type type, const Params& params) {
    // Measures hit points only: losses come out negative, and what a shield takes would not show.
    const int64_t before = HpOf(foe);
    Run(type, params);
    return HpOf(foe) - before;
  }

  // Each case starts with `foe` at half health.
  void ExpectChanges(const std::vector<AmountCase>& cases) {
    for (const auto& [type, params, amount] : cases) {
      // At half health a rate of the maximum can be told from a rate of the current value: 10
      // thousandths give 10000 or 5000.
      BattleHeroExt::SetHp(foe, 500'000);
      EXPECT_EQ(Change(type, params), amount) << ToInt(type) << testing::PrintToString(params);
    }
  }

  static constexpr int32_t kAtk = ToInt(Prop::Atk);
};

TEST_F(HurtEffectTest, AdjustedRates) {
  const int32_t mark = StackingBuff(foe, 3);
  const int32_t own = StackingBuff(hero, 2);
  HeroStateSvc::AddState(foe, HeroStateID::Sleep);
  // Three targets besides the first lower the bonus of the MJHZ rows: 900 - 3 * 200 = 300. The
  // longer row keeps the bonus at 500 or more, hence 1500.
  cast->effectTargetCount = 4;
  // In the first row three layers add 3 * 100 and the sum grows by half: 1300 * 1.5 = 1950. In the
  // second the mark adds 200 and 10 thousandths of the maximum, 1000 + 200 + 10000. The third
  // names a buff the foe does not carry and gets neither. The row with `own` raises its rate to 10
  // + 2 * 5 = 20 thousandths, and kAtk with 3000 caps the loss at three times the attack.
  ExpectChanges({
      {Type::SpecialDmgMYJF, {0, 0, 1000, 100, mark, 500}, -1950},
      {Type::SpecialDmgFSZS, {0, 0, 1000, 200, mark, 10}, -11200},
      {Type::SpecialDmgFSZS, {0, 0, 1000, 200, own, 10}, -1000},
      {Type::SpecialDmgMJHZ, {0, 0, 1000, 900, 200}, -1300},
      {Type::SpecialDmgMJHZ, {0, 0, 1000, 900, 200, 500}, -1500},
      {Type::SpecialDmgDS, {0, 0, 1000, mark, 300, 10}, -1048},
      {Type::TargetHpRateDamage, {10, 0, 0, 0, own, 5}, -20000},
      {Type::TargetHpRateDamage, {10, 0, kAtk, 3000}, -3000},
      {Type::TargetHpRateDamage, {10, 0, kAtk, 3000, 0, 0, 0, 0, 0, 1}, -10000},
      {Type::TargetHpRateDamage, {10, 0, kAtk, 3000, 0, 0, 1}, 0},
  });
}

TEST_F(HurtEffectTest, FixedAmounts) {
  Set(hero, {{Prop::NormalSpellSpeed, 900}, {Prop::AbsorbShield, 400}});
  Set(foe, {{Prop::TotalRateDef, -250}});
  scene.Shield(hero, 800);
  // With the hero's 1000 this makes a sum of 4000 and a mean of 2000, which explain 2000 + 7 and
  // 4000 * 0.5 below. The summon's 9000 is left out of both.
  scene.Hero({.atk = 3000});
  scene.Summon(hero, {.atk = 9000});
  Trigger().eventValue = 600;
  // The rate of 900 would take 900,000 from 500,000, and its second value leaves the foe one hit
  // point. Among the SpecialDamage rows, mode 1 takes half of the event value 600 and mode 3 half
  // of the hero's shield of 800.
  ExpectChanges({
      {Type::HpRateDamage, {10}, -10000},
      {Type::HpRateDamage, {900, 1}, -499'999},
      {Type::HpRateDamage, {10, 0, 0, kAtk, 2000}, -2000},
      {Type::HpRateDamage, {10, 0, 0, kAtk, 2000, 0, 1, 100, 500}, -3000},
      {Type::SpecialDamage, {1, 500}, -300},
      {Type::SpecialDamage, {2, 1000, 9000}, -1500},
      {Type::SpecialDamage, {2, 1000, 1200}, -1200},
      {Type::SpecialDamage, {3, 500}, -400},
      {Type::SpecialAtkDmg, {0, 2, 1000, 7}, -2007},
      {Type::SpecialAtkDmg, {0, 3, 500}, -2000},
      {Type::SpecialAtkDmg, {0, 6, 500, 0, 1000}, -900},
      {Type::SpecialDmgZZZS, {0, 100, 900, 100, 50}, -550},
      {Type::SpecialDmgZZZS, {0, 100, 104, 100, 50}, -520},
  });
  // Fixed amounts neither spread nor roll for a critical hit.
  EXPECT_EQ(scene.TakeDraws(), 0);
}

TEST_F(HurtEffectTest, TheSpecialMultiplierHasAFloor) {
  Set(foe, {{Prop::SpecialReductionDmgRate, 5000}});
  Trigger().eventValue = 1000;
  // The reduction would push the multiplier far below zero, but it stops at 50 thousandths. So 19
  // * 0.05 is cut to 0, while 20 * 0.05 gives exactly 1.
  ExpectChanges({{Type::SpecialDamage, {1, 19}, 0}, {Type::SpecialDamage, {1, 20}, -1}});
  // Only the second row leaves a record; a result of 0 is not reported as a hurt.
  EXPECT_EQ(scene.Hurts().size(), 1);
}

TEST_F(HurtEffectTest, FaultyRowsAreLogged) {
  // No trigger is set, so the first row finds no event and still takes one point. In the last row
  // two layers at 50 each use up the whole rate, 100 - 2 * 50 = 0, and a rate of 0 is refused.
  const std::tuple<Type, Params, const char*, int64_t> cases[] = {
      {Type::SpecialDamage, {1, 500}, "error event", -1},
      {Type::SpecialDamage, {4}, "error param:4", 0},
      {Type::SpecialAtkDmg, {1, 2, 1000}, "target null", 0},
      {Type::SpecialAtkDmg, {0, 0, 1000}, "error atk", 0},
      {Type::HpRateHeal, {100, 13}, "error param 13", 0},
      {Type::HpRateHealLTBY, {100, StackingBuff(hero, 2), 50}, "rate error", 0},
  };
  for (const auto& [type, params, error, change] : cases) {
    EXPECT_EQ(Change(type, params), change) << error;
    ExpectError(error);
  }
}

TEST_F(HurtEffectTest, AWoundedThrowerWeakensDamageAndBuff) {
  const int32_t stun = AddBuffRow({}).id;
  AddBuffRow({.id = 121});
  // Half of the thrower's health is gone, which lowers damage and duration alike to 800
  // thousandths: 1000 to 800 and 2000 to 1600.
  BattleHeroExt::SetHp(hero, 2500);
  EXPECT_EQ(Change(Type::XXFThrowDmg, {1000, stun, 2000, 200, 100}), -800);
  EXPECT_EQ(foe.buffList.back()->remainTime, 1600);

  RunFromBuffOn(foe);
  // Run from a buff, the row loses only its last value, 50 thousandths.
  EXPECT_EQ(Change(Type::XXFThrowDmg, {1000, stun, 2000, 200, 100, 50}), -950);
  EXPECT_EQ(BuffsOf(foe).back(), 121);
}

TEST_F(HurtEffectTest, ABombHitsWithItsCreatorsAttackAndItsBuffsEvent) {
  for (const bool fromBuff : {false, true}) {
    auto& bomb = scene.Summon(hero, {.x = 5000, .z = 15000});
    // Needs a new cast in each round, because the bomb is the caster and dies in its own
    // explosion.
    cast = scene.CastParam(bomb, &foe);
    if (fromBuff) RunFromBuffOn(bomb)->createEventParam = 400;
    // The buff's event adds 500 thousandths of 400, so 1000 becomes 1200.
    EXPECT_EQ(Change(Type::CNZD, {0, 0, 1000, 500, 1000}), fromBuff ? -1200 : -1000);
    EXPECT_TRUE(bomb.isDead);
  }
}

TEST_F(HurtEffectTest, MarksStoreTheirHitsAndAFailedOneLeavesNoBonus) {
  // Only two of the three marks get a table entry, so adding the third must fail.
  AddBuffRow({.id = 18600300});
  AddBuffRow({.id = 18600301});
  // Critical hits are certain, with the cap raised to match, so the comparison of the stored
  // damages does not depend on luck.
  Set(hero, {{Prop::CriRate, 1000}});
  scene.params.maxCriRate = 1000;

  EXPECT_EQ(Change(Type::SpecialDmgYRDMNK, {0, 0, 1000, 1, 1, 1, 6000, 100, 200, 300}), 0);

  EXPECT_THAT(scene.TakeErrors(), testing::Contains(HasSubstr("add buff 18600302 failed")));
  // An assertion that ends the test, since the lines below index the buff list.
  ASSERT_THAT(BuffsOf(foe), ElementsAre(18600300, 18600301));
  EXPECT_GT(foe.buffList[1]->YRDMNKHurtData->damage, foe.buffList[0]->YRDMNKHurtData->damage);
  // The bonus applied while a hit is computed has to be taken back on the failing path too, or it
  // would stay on the hero.
  EXPECT_EQ(PropOf(hero, Prop::TotalDmgRate), 0);
}

TEST_F(HurtEffectTest, AreasChooseTheirVictims) {
  auto& near = EnemyAt(6000, 11250);
  auto& far = EnemyAt(6000, 13750);
  const auto victims = [&](const Params& params) {
    // Drops the records of earlier runs, so that only the victims of this one are listed.
    scene.ClearOutputs();
    Run(Type::AreaDmg, params);
    std::vector<uint32_t> ids;
    for (const auto& hurt : scene.Hurts()) ids.push_back(hurt.targetId);
    return ids;
  };
  const Params halves{0, 0, 1000, 1, 0, 1000, 2};
  // The same row alternates between the near and the outer part of the field from run to run under
  // one cast, so these three lines depend on their order.
  EXPECT_EQ(victims(halves), IdsOf({&near}));
  EXPECT_EQ(victims(halves), IdsOf({&foe, &far}));
  EXPECT_EQ(victims(halves), IdsOf({&near}));
  EXPECT_EQ(victims({0, 0, 1000, 2, 1000}), IdsOf({&far}));
  EXPECT_EQ(victims({0, 0, 1000, 1, 2000, 1000, 1}), IdsOf({&near}));

  BattleHeroExt::SetHp(hero, 1000);
  Use(Type::AreaDmg, {0, 0, 1000, 3, 0, 0, 0, 0, 0, 100});
  EXPECT_EQ(HpOf(hero), 1300);
}

TEST_F(HurtEffectTest, DamageOverTimeIsDealtAtOnce) {
  const auto poison = [&] {
    return scene.Buff(
        foe, {.buffType = ToInt(BuffType::Damage), .relation = 1, .layerMax = 3, .duration = 2500, .interval = 1000},
        {Effect(Type::DOT, {0, 0, 100})}, {.caster = &hero, .layers = 3});
  };
  const auto burst = [&](const BattleBuff& buff) {
    const int64_t before = HpOf(foe);
    scene.Apply(hero, foe, {Effect(Type::Damage, {0, 0, 1}), Effect(Type::InstantTriggerDOT, {buff.DescId, 0, 50})});
    // The leading Damage row deals 1 thousandth of 1000, and the final 1 takes that point out of
    // the result.
    return before - HpOf(foe) - 1;
  };
  EXPECT_EQ(burst(*poison()), 600);
  EXPECT_THAT(BuffsOf(foe), IsEmpty());

  const auto stale = poison();
  // A sequence that no longer matches the one stored with the buff halves the burst, from 600 to
  // 300.
  ++stale->casterPropCache->seq;
  EXPECT_EQ(burst(*stale), 300);

  const auto bare = poison();
  bare->casterPropCache = nullptr;
  EXPECT_EQ(burst(*bare), 0);
  ExpectError("casterPropCache is null");
  // Without the cached properties nothing is dealt, and the buff is not used up either.
  EXPECT_FALSE(bare->needRemove);
}

TEST_F(HurtEffectTest, HealAmounts) {
  const int32_t own = StackingBuff(hero, 2);
  Set(hero, {{Prop::Def, 300}});
  Trigger().eventValue = 600;
  cast->effectTrigger->triggerTarget = &hero;
  cast->transParam = MakeShared<SpellTransParam>();
  // The second entry is a hit point value 900 above half health, which is what mode 12 gives back.
  foe.SetPropCache(std::vector<int64_t>{0, 500'900});
  // The modes take different bases: 500 thousandths of the hero's defence of 300 give 150, 10 of
  // his 5000 hit points give 50, and 500 of the event value 600 give 300. For LTBY the layers
  // lower the rate, 10 - 2 * 3 = 4 thousandths of the maximum.
  ExpectChanges({
      {Type::HpRateHeal, {10, 0}, 10000},
      {Type::HpRateHeal, {10, 1}, 5000},
      {Type::HpRateHeal, {500, 3}, 150},
      {Type::HpRateHeal, {10, 4}, 50},
      {Type::HpRateHeal, {500, 5}, 300},
      {Type::HpRateHeal, {10, 7}, 50},
      {Type::HpRateHeal, {1000, 8}, 100},
      {Type::HpRateHeal, {1000, 10}, 0},  // No buff is running.
      {Type::HpRateHeal, {1000, 12}, 900},
      {Type::HpRateHealLTBY, {10, own, 3}, 4000},
      {Type::RobotHeal, {1000, 0, 0, 4001}, 1000},
      {Type::RobotHeal, {1000, 500, 0, 3000}, 500},
      {Type::RobotHeal, {1000, 0, 0, 3000}, 400},
      {Type::HpRateHeal, {1000, 9}, 400},  // The rate of the row before.
  });

  Set(hero, {{Prop::Heal, 200}});
  Set(foe, {{Prop::BeHeal, 500}});
  // Both heal bonuses multiply, 1000 * 1.2 * 1.5 = 1800, but only when the third value is 1.
  ExpectChanges({{Type::HpRateHeal, {1, 0, 1}, 1800}, {Type::HpRateHeal, {1, 0, 0}, 1000}});
}

TEST_F(HurtEffectTest, AMeleeChampionIsHealedBeforeTheWeakest) {
  auto& weakest = scene.Hero();
  BattleHeroExt::SetHp(weakest, 100);
  BattleHeroExt::SetHp(hero, 4000);
  Use(Type::PandaShenShou, {300, 200});
  // As a ranged hero he loses his precedence, so the second cast goes to the weakest and gives the
  // smaller amount of 200.
  hero.rangeType = HeroRangeType::Remote;
  Use(Type::PandaShenShou, {300, 200});
  EXPECT_EQ(HpOf(hero), 4300);
  EXPECT_EQ(HpOf(weakest), 300);
}

TEST_F(HurtEffectTest, DamageIsConvertedOnceAndSharedAmongHeroes) {
  auto& ally = scene.Hero();
  scene.Summon(hero);
  BattleHeroExt::SetHp(ally, 100);
  cast->spellObj->TotalValidDamage = 1000;
  Run(Type::DmgConvHeal, {500, 1});
  Run(Type::DmgConvHeal, {500, 1});
  // 500 thousandths of 1000 are split between the two heroes, 250 each. The summon takes no share,
  // and the second run adds nothing.
  EXPECT_EQ(HpOf(ally), 350);
}

TEST_F(HurtEffectTest, PendingHealsAddUp) {
  const int32_t buffId =
      AddBuffRow({.interval = 1000, .active_event = {ToInt(BuffEffectEvent::Interval)}}, {Effect(Type::SecondaryHeal)})
          .id;
  Trigger().eventValue = 1000;
  Run(Type::AddSecondaryHealEffect, {500, 3, buffId});
  Run(Type::AddSecondaryHealEffect, {500, 2, buffId});
  // 500 over three ticks is 166 each, rounded down, and 500 over two is 250. The lists are added
  // place by place: 166 + 250 = 416 twice, then 166.
  EXPECT_THAT(SpellBuffSvc::GetBuff(foe, buffId)->EffectArgs.at(0)->argList, ElementsAre(416, 416, 166));
}

TEST_F(HurtEffectTest, FriendsStrictlyNearTheVictimShareItsDamage) {
  auto& near = scene.Hero({.x = 6000, .z = 13000});
  BattleHeroExt::SetHp(near, 100);
  BattleHeroExt::SetHp(hero, 100);
  EXPECT_EQ(Change(Type::SFHWAutoSpell, {10, 800, 5000, 500}), -800);
  EXPECT_EQ(HpOf(near), 500);
  // The hero is exactly 5000 from the foe and the radius is 5000, so he is left out. The nearer
  // friend gets 500 thousandths of 800.
  EXPECT_EQ(HpOf(hero), 100);
}

TEST_F(HurtEffectTest, BalancingCountsAsTheTargetsLossEvenWhenItGains) {
  auto& ally = scene.Hero({.hp = 5000});
  ally.prop.SetValue(Prop::Hp, 1000, /*recalcProp=*/false);
  Use(Type::BalanceHp, {}, ally);
  EXPECT_EQ(HpOf(hero), 3000);
  EXPECT_EQ(HpOf(ally), 3000);
  EXPECT_EQ(ally.lostHp, 2000);
}

TEST_F(HurtEffectTest, SettingHitPointsTakesTheDifferenceTwiceAndDraws) {
  // Turns the damage spread back on for this test. The setting is global, and the fixture's
  // constructor switches it off again for the next one.
  ILGmCmdSvc::gmcfg.closeDmgFloat = 0;
  BattleHeroExt::SetHp(foe, 800'000);
  Run(Type::SetHpByRate, {500});
  // The goal is 500,000, so the difference is 300,000: 800,000 - 2 * 300,000 = 200,000.
  EXPECT_EQ(HpOf(foe), 200'000);
  EXPECT_EQ(scene.TakeDraws(), 1);
}

TEST_F(HurtEffectTest, AKillPassesShieldsAndFeedsTheKiller) {
  scene.Shield(foe, 500);
  BattleHeroExt::SetHp(hero, 100);
  scene.ClearOutputs();
  Use(Type::Kill, {1});
  EXPECT_TRUE(foe.isDead);
  EXPECT_EQ(scene.Hurts().at(0).damage, 0);
  // The whole loss is recorded as a change of hit points, while the damage field stays 0 and the
  // shield does not help.
  EXPECT_EQ(scene.Hurts().at(0).chgHp, -1'000'000);
  EXPECT_EQ(HpOf(hero), 1100);
}

TEST_F(HurtEffectTest, GreyHitPointsAreTheCastersAndTheRecordTheTargets) {
  BattleHeroExt::SetHp(hero, 1000);
  BattleHeroExt::SetGrepHP(hero, 800);
  Use(Type::ChangeGrayHp, {0, -250});
  // A change of -250 thousandths of the caster's grey 800 leaves 600.
  EXPECT_EQ(PropOf(hero, Prop::GrepHp), 600);
  EXPECT_EQ(scene.Hurts().back().newHp, 1'000'000);
}

TEST_F(HurtEffectTest, ShieldsAreDrainedOldestFirstIntoTheCasters) {
  scene.Shield(foe, 300);
  const auto layered = scene.Shield(foe, 100, {.layers = 5});
  const auto absorb = scene.Shield(hero, 10);
  scene.ClearOutputs();

  Use(Type::ReduceShieldRemain, {0, 1, 750, absorb->DescId});

  // The goal is 750 thousandths of 300 + 5 * 100, thus 600. The older shield of 300 goes entirely,
  // and the remaining 300 cost three layers of 100, leaving 200.
  EXPECT_THAT(ShieldsOf(foe), ElementsAre(200));
  EXPECT_EQ(layered->Layer, 2);
  EXPECT_THAT(scene.Hurts(), testing::Contains(testing::Field(&HurtDataOne::chgShield, -600)));
  // What was drained is added to the caster's shield, 10 + 600.
  EXPECT_THAT(ShieldsOf(hero), ElementsAre(610));
}

}  // namespace
}  // namespace Brask
