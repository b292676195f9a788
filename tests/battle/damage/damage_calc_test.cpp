/*
 * Pins down the damage and heal formulas by setting properties on a caster and a target and
 * comparing the exact result. Rates are in thousandths: within a group they are summed, the groups
 * multiply, and reductions mostly divide, so 500 against 250 gives 1.5 / 1.25 = 1.2. Randomness is
 * handled by seeding the battle's generator and comparing its state, which also fixes the number
 * and order of draws. Where a property should have no effect it usually gets the value 77, so
 * counting it by mistake would show in the result.
 */
#include <string>

#include "battle/damage/damage_snapshot.h"
#include "battle/host/record/statistics_records.h"
#include "config/battle/race_damage_counter_desc.h"
#include "config/hero/hero_star_desc.h"
#include "tests/battle/damage/damage_test.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

class DamageCalcTest : public DamageTest {};

TEST_F(DamageCalcTest, DrawsCritThenBlockThenSpread) {
  ILGmCmdSvc::Reset();
  // The level term is 10 * 50000 / 1000 = 500. Against a Def of 500 it halves the 2000, so damage
  // is 1000 before the random spread.
  AddRow(HeroStarLevelPropDesc{.heroType = 1, .level = 10, .atkLevelParam = 50000});
  hero.level = 10;
  Set(foe, {{Prop::Def, 500}});
  SRandom& random = scene.battle().Random;
  // Replays a generator of seed 0 for the given number of draws. Equal state proves that the
  // calculation drew exactly that often.
  const auto afterDraws = [](int32_t count) {
    SRandom expected(0);
    while (count-- > 0) expected.Next();
    return expected;
  };

  random.SetSeed(0);
  EXPECT_EQ(Calc(*cast, SpellDamageType::Physical, 2000).damage, 982);
  // Without any crit or block rate those rolls are skipped, and the only draw is the spread, which
  // turns 1000 into 982.
  EXPECT_EQ(random, afterDraws(1));

  random.SetSeed(0);
  Set(hero, {{Prop::CriRate, 500}, {Prop::CriPower, 500}});
  Set(foe, {{Prop::BlockRate, 400}, {Prop::BlockPower, 250}});
  const HurtDataOne hit = Calc(*cast, SpellDamageType::Physical, 2000);
  // The crit makes 1000 into 1500 and the block divides that by 1.25 to 1200; the third draw then
  // spreads it to 1180.
  EXPECT_EQ(hit.damage, 1180);
  EXPECT_TRUE(hit.isCrit && hit.isBlock && cast->DamageIsCritical);
  EXPECT_EQ(hit.blockSubRate, 250);
  EXPECT_EQ(random, afterDraws(3));

  // A periodic hit takes no draw at all, hence the plain 1000 and the unchanged generator. It also
  // clears the crit flag that the previous hit left on the shared cast.
  const auto tick = BattleDamageCalc::CalcDamage(scene.battle(), hero, foe, *cast, DamageCalSrcProp::Atk,
                                                 SpellDamageType::Physical, 2000, /*canCri=*/false, /*isDot=*/true, {});
  EXPECT_EQ(tick->damage, 1000);
  EXPECT_FALSE(cast->DamageIsCritical);
  EXPECT_EQ(random, afterDraws(3));
}

TEST_F(DamageCalcTest, EachPropertyTakesItsPlaceInTheFormula) {
  using enum CSPropIDType;
  struct Case {
    const char* what;
    Props caster;
    Props target;
    int64_t physical;
    int64_t real;
  };
  // A ranged creature's single-target melee spell, against a melee guard.
  const Case cases[] = {
      {"defence", {}, {{Def, 1000}}, 500, 1000},
      {"ignored defence", {{IgnoreDefRate, 750}}, {{Def, 1000}}, 800, 1000},
      {"rates add up", {{DmgRate, 100}, {CounterTankRate, 50}, {BeastDmgRate, 20}}, {{EasyHurtRate, 30}}, 1200, 1200},
      {"by type", {{PhysicalRateAdd, 500}, {MagicDmgAddRate, 77}}, {{PhysicalRateRdu, 250}}, 1200, 1000},
      {"by tag", {{MeleeSingleDmgRate, 500}, {MeleeSwarmDmgRate, 77}}, {{MeleeSingleUndmgRate, 250}}, 1200, 1500},
      {"not normal",
       {{NotNormalSpellDmgRate, 100}, {NotNormalAndMulSpellDmgRate, 200}, {NorAtkExtraDmgRate, 77}},
       {{NotNormalSpellUnDmgRate, 100}, {NotNormalAndMulSpellUnDmgRate, 200}},
       1000,
       1300},
      {"lowest rate", {{DmgRate, -950}}, {}, 200, 200},
      {"lowest reduction", {}, {{UndmgRate, -950}}, 5000, 5000},
      {"ignored reduction", {{IgnoreUndmgRate, 750}}, {{UndmgRate, 1000}}, 800, 1000},
      {"range counter", {{CounterMeleeRate, 500}}, {{ReductionRemoteDmgRate, 1000}}, 750, 1000},
      {"profession", {{ProfAddDmgRate, 200}}, {{ProfRduDmgRate, 1000}}, 600, 1000},
      {"zero divisor", {}, {{SystemUnDmgRate, -1000}}, 1, 1},
      {"start attack", {{ExtraAtkRateByInit, 500}}, {}, 1200, 1200},
      {"counter crit power twice", {{CriRate, 1000}, {CounterMeleeCriPower, 100}}, {}, 1200, 1200},
      {"excess crit rate", {{CriRate, 1400}, {CHR2CDR, 500}}, {{ReductionRemoteCriPower, 200}}, 1000, 1000},
      {"crit rates",
       {{CriRate, 1000}, {DamageCriRate, 300}},
       {{CriDmgDerateRate, 500}, {UmDamageCriRate, 100}},
       600,
       600},
      {"no crit", {{CriRate, 300}, {CriPower, 500}}, {{Uncri, 300}, {NoCriDmgDerateRate, 100}}, 900, 900},
      {"block", {}, {{CounterRemoteBlockRate, 1000}, {CounterRemoteBlockPower, 250}}, 800, 800},
      {"accuracy", {{Hit, 600}, {CounterMeleeHit, 400}}, {{BlockRate, 1000}, {BlockPower, 250}}, 1000, 1000},
      {"final rates",
       {{ALLAddDmgRate, 100}, {PVEDmgRate, 10}, {SpecialAddDmgRate, 1}, {PVPAddDmgRate, 77}},
       {{ALLReductionDmgRate, 300}, {MeleeUndmgRate, 200}, {MeleeRealUnDamage, 50}, {ManualUnDmgRate, 77}},
       611,
       1061},
      {"two floors", {}, {{PVEUnDmgRate, 5000}, {MainlandUnDmgRate, 5000}}, 2, 2},
  };
  for (const Case& c : cases) {
    // New fighters for each case keep the properties of one row from leaking into the next.
    BattleHero& caster = scene.Hero({.atk = 1000, .x = 1000, .z = 1000, .rangeType = HeroRangeType::Remote});
    BattleHero& target = scene.Monster({.x = 1000, .z = 2000, .profType = ProfType::Guard});
    caster.startPropAtk = 400;
    target.speciesType = SpeciesType::Beast;
    Set(caster, c.caster);
    Set(target, c.target);
    const auto strike = scene.CastParam(caster, &target);
    // A melee spell from a ranged hero separates the properties that follow the spell's range from
    // those that follow the hero's.
    strike->spellObj->RangeType = SpellRangeType::Melee;
    strike->spellObj->spellTag = SpellTag::SingleDamage;

    EXPECT_EQ(Calc(*strike).damage, c.physical) << c.what;
    EXPECT_EQ(Calc(*strike, SpellDamageType::Real).damage, c.real) << c.what;
  }
}

TEST_F(DamageCalcTest, SourceValues) {
  Set(hero, {{Prop::Def, 70}, {Prop::InitHpMax, 4000}, {Prop::Hp, 3000}});
  Set(foe, {{Prop::Hp, 900'000}});
  hero.TotalDmgBuff = scene.Buff(hero, {});
  hero.TotalDmgBuff->totalBeHurtDamage = -333;

  std::vector<int64_t> damages;
  // A rate of 1000 makes the damage equal to the source value. Source 6 is what the foe has lost,
  // 1,000,000 - 900,000. Source 9 appears twice because the first hit uses up the stored 333 and
  // leaves the second with the minimum of 1.
  for (const int32_t source : {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 10}) {
    damages.push_back(Calc(*cast, SpellDamageType::Physical, 1000, DamageCalSrcProp{source}).damage);
  }
  EXPECT_THAT(damages, ElementsAre(70, 4000, 1000, 5000, 3000, 100'000, 1'000'000, 900'000, 333, 1, 1));
}

TEST_F(DamageCalcTest, ExtraDamageNeverRollsForACrit) {
  Set(hero, {{Prop::CriRate, 1000}});
  const HurtDataOne hit = Calc(*cast, SpellDamageType::ExtraMagic);
  EXPECT_FALSE(hit.isCrit);
  EXPECT_EQ(hit.dmgTipDype, 1);
  // The crit roll is skipped rather than ignored, so even a certain crit rate leaves the generator
  // untouched.
  EXPECT_EQ(scene.TakeDraws(), 0);
}

TEST_F(DamageCalcTest, BothSummonRatesAreTheTargets) {
  BattleHero& wolf = scene.Summon(hero, {.atk = 1000, .props = {{Prop::SummonerDmgRate, 77}}});
  Set(foe, {{Prop::SummonerDmgRate, 500}, {Prop::SummonerUnDmgRate, 250}});
  // The target's own 500 and 250 give 1.5 / 1.25; the wolf's 77 plays no part. The hero is no
  // summon, so neither rate touches its hit.
  EXPECT_EQ(Calc(*scene.CastParam(wolf, &foe)).damage, 1200);
  EXPECT_EQ(Calc(*cast).damage, 1000);
}

TEST_F(DamageCalcTest, ACampaignMapWidensRaceCounters) {
  AddRow(CampaignMapDesc{.id = 4, .factionalAdv = 300});
  scene.battle().battleStats->CampaignMapId = 4;
  // The 300 pushes a factor further from 1000 in the direction it already has: 1200 becomes 1500
  // and 800 becomes 500, while 1000 stays. A factor of 100 would fall to -200 and ends at the
  // minimum damage of 1.
  for (const auto& [factor, damage] : {std::pair{1200, 1500}, {1000, 1000}, {800, 500}, {100, 1}}) {
    AddRow(RaceDamageCounterDesc{.race = ToInt(hero.race)}).dstRace.fill({.damage = factor, .cri = 1000});
    EXPECT_EQ(Calc(*cast).damage, damage) << factor;
  }
}

TEST_F(DamageCalcTest, AnOverflowDividesBeforeItMultiplies) {
  AddRow(HeroStarLevelPropDesc{.heroType = 1, .level = 1, .atkLevelParam = 2'000'000'000});
  Set(hero, {{Prop::Atk, 5'000'000'000'000}});  // Times the level term of 2,000,000 it passes 2^63.
  // The plain product would be 10^19, above the limit of about 9.2 * 10^18. The expected value is
  // simply 5 * 10^12 * 2 / 1000.
  EXPECT_EQ(Calc(*cast, SpellDamageType::Physical, 2).damage, 10'000'000'000);
}

TEST_F(DamageCalcTest, ARateBelowMinus1000IsLoggedAndUsed) {
  Set(hero, {{Prop::NotNormalSpellDmgRate, -1100}, {Prop::DmgRate, 600}});
  // The logged rate is still used as it is: 1000 - 1100 + 600 = 500.
  EXPECT_EQ(Calc(*cast).damage, 500);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("Prop:NotNormalSpellDmgRate Can't < -1000")));
}

TEST_F(DamageCalcTest, EachRateBelowMinus1000OfANonNormalSpellIsNamed) {
  cast->Spell()->CategoryParam = SpellCategoryParam::Auto;  // Neither normal nor manual: all four rates count.
  Set(hero, {{Prop::NotNormalSpellDmgRate, -1100}, {Prop::NotNormalAndMulSpellDmgRate, -1001}});
  // The last rate sits exactly on -1000, which is allowed, so three errors are expected and not
  // four.
  Set(foe, {{Prop::NotNormalSpellUnDmgRate, -1002}, {Prop::NotNormalAndMulSpellUnDmgRate, -1000}});
  Calc(*cast);
  const std::string prefix = "BattleDamageCalc.CalBaseSpellDamage:【ERROR】-> Prop:";
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(EndsWith(prefix + "NotNormalSpellDmgRate Can't < -1000"),
                                              EndsWith(prefix + "NotNormalAndMulSpellDmgRate Can't < -1000"),
                                              EndsWith(prefix + "NotNormalSpellUnDmgRate Can't < -1000")));
}

TEST_F(DamageCalcTest, IncreasesCompoundExtraRatesAddUpAndExtraDamageComesLast) {
  BattleSpell& spell = *cast->Spell();
  spell.DmgHealReviseRate = -500;
  spell.targetLossHpIncDmgRate = 100'000;  // Capped at 6000.
  spell.defConvDmgRate = 100;
  // The second entry asks for target 1 and must not match.
  spell.dmgRevises = {
      {.condType = ToInt(SpellConditionType::TargetDescId), .param1 = kEqual, .param2 = foe.DescId, .dmgRate = 600},
      {.condType = ToInt(SpellConditionType::TargetDescId), .param1 = kEqual, .param2 = 1, .dmgRate = 77}};
  Set(hero, {{Prop::Def, 70}});
  Set(foe, {{Prop::Hp, 500'000}});
  cast->transParam = MakeShared<SpellTransParam>();
  cast->transParam->extraDamageAddRate = 300;
  scene.script._ReviseSpellDamage = [](auto&&...) { return 100; };
  hero.absorbDmgInfo = MakeShared<AbsorbDmgInfo>();
  hero.absorbDmgInfo->absorbDmgValue = 20;
  // An entry with spell 0 fits any spell and one with this spell's id fits too; the entry for
  // spell 1 does not.
  for (const int32_t spellId : {0, spell.DescId, 1}) {
    hero.spellExt.IncSpellDmgList.push_back(
        MakeShared<IncSpellDmgObj>(IncSpellDmgObj{.spellId = spellId, .addRate = 100}));
  }
  // Compounding: 1000 * 0.5 * 1.1 * 1.1 = 605. The extra rates are summed first, 6000 + 600 + 300
  // + 100 = 7000, which makes the factor 8. Last come the absorbed 20 and 100 thousandths of the
  // Def of 70, together 27, which no rate multiplies.
  EXPECT_EQ(Calc(*cast).damage, 605 * 8 + 27);

  // A rate below -1000 leaves the minimum of 1. Type 1 keeps the absorbed 20 out, so only the 7
  // from Def is added.
  spell.DmgHealReviseRate = -2000;
  hero.absorbDmgInfo->absorbDmgType = 1;
  EXPECT_EQ(Calc(*cast).damage, 1 + 7);
}

TEST_F(DamageCalcTest, TheHealRateBetweenPlayersCountsTwice) {
  const auto heal = [&](DamageCalSrcProp source) {
    return BattleDamageCalc::CalcHeal(scene.battle(), hero, foe, *cast, *cast->spellObj, 500, source)->damage;
  };
  Set(hero, {{Prop::Heal, 200}, {Prop::PVPHealRate, 100}});
  Set(foe, {{Prop::BeHeal, 500}});
  // Half of the attack is 500, and 500 * 1.2 * 1.5 = 900; PVPHealRate has no effect outside a
  // battle between players.
  EXPECT_EQ(heal(DamageCalSrcProp::Atk), 900);
  EXPECT_EQ(heal(DamageCalSrcProp::CurHp), 0);

  scene.battle().initBattleData->Type = CSBattleType::Arena;
  // In the arena the 100 enters the healer's factor twice: 500 * (1 + 0.2 + 0.1 + 0.1) * 1.5 =
  // 1050.
  EXPECT_EQ(heal(DamageCalSrcProp::Atk), 1050);
}

TEST_F(DamageCalcTest, ASnapshotDealsWhatItsCasterDidThen) {
  Set(hero, {{Prop::DmgRate, 100}, {Prop::PhysicalRateAdd, 100}, {Prop::CriRate, 1000}, {Prop::CriPower, 500}});
  const auto snapshot = BattleDamageCalc::CreateDamageCalcParam(scene.battle(), hero);
  // Lowering the attack after the snapshot proves that the copy is used: 1000 * 1.2 * 1.5 = 1800
  // is still dealt.
  Set(hero, {{Prop::Atk, 1}});

  // The snapshot is written onto the battle's dmgCalcNpc, which has to be the cast's caster before
  // Calc runs.
  cast->caster = scene.battle().dmgCalcNpc;
  BattleDamageCalc::SetHeroPropByDmgParam(*cast->caster, *snapshot);
  EXPECT_EQ(Calc(*cast).damage, 1800);
}

}  // namespace
}  // namespace Brask
