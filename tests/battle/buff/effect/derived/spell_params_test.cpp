/*
 * Checks buffs that change the caster's spells: damage and critical bonuses, range, display, level
 * and properties counted per hit. The fixture teaches the caster spells worth exactly its attack
 * of 1000, so a damage of 1200 reads as a bonus of 200 thousandths. Effects are measured either by
 * casting at the target and comparing hit points or by asking the calculation directly. Reruns in
 * between show whether a repeat is counted twice.
 */
#include "battle/damage/damage_influence_svc.h"
#include "battle/damage/relative_props.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/io/console/gm_switches.h"
#include "battle/spell/book/spell_modifiers.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/condition/condition_type.h"
#include "tests/battle/buff/effect/derived/prop_effect_test.h"

namespace Brask {
namespace {

// The caster holds the buffs here, and attacks a target without defence.
class SpellParamTest : public PropEffectTest {
 protected:
  // The exact damage figures below rely on this switch. It lives in a global setting, so each test
  // sets it again.
  SpellParamTest() { ILGmCmdSvc::gmcfg.closeDmgFloat = 1; }

  Shared<BattleBuff> Hold(EffectType type, const std::vector<int32_t>& params, int32_t layers = 1) {
    return Give(caster, {Effect(type, params)}, layers);
  }

  // The spell is instant so that DamageOf can read the loss directly after the cast. Without
  // defence on the target, 1000 thousandths of an attack of 1000 make 1000 damage.
  BattleSpell& Teach(SpellCategoryParam category, int32_t maxDist = 0) {
    return scene.Spell(caster,
                       {.categoryParam = ToInt(category), .isInstant = 1, .maxDist = maxDist, .testEffectAreaType = 1},
                       {Effect(EffectType::Damage, {0, 0, 1000})});
  }

  int64_t DamageOf(BattleSpell& spell) {
    const int64_t before = HpOf(target);
    scene.Cast(caster, spell, target);
    return before - HpOf(target);
  }

  int64_t ExtraCri(BattleSpell& spell) {
    return BattleDamageCalc::GetExtraProp(scene.battle(), caster, target, *scene.CastParam(caster, spell),
                                          PropSide::Caster, Prop::CriRate);
  }

  BattleHero& target = scene.Monster({.hp = 100'000, .x = 5000, .z = 15500});
};

TEST_F(SpellParamTest, DamageBonusesMultiplyAndSpareTheirExcludedCategory) {
  auto& automatic = Teach(SpellCategoryParam::Auto);
  auto& manual = Teach(SpellCategoryParam::Manual);
  const int32_t mark = scene.Buff(caster, {.layerMax = 5}, {}, {.layers = 3})->DescId;
  scene.AddBuff(target, mark);
  // The general bonus is 200 + 3 * 50 = 350 from the caster's layers, the one for a single spell
  // 100 + 1 * 100 = 200 from the target's. They multiply to 1.35 * 1.2 = 1.62, where a sum would
  // give 1550.
  const auto general = Hold(EffectType::IncSpellDmg, {0, 200, 2, mark, 50, ToInt(SpellCategoryParam::Manual)});
  Rerun(*general);
  EXPECT_EQ(DamageOf(manual), 1000);
  Hold(EffectType::IncSpellDmg, {automatic.DescId, 100, 1, mark, 100});
  EXPECT_EQ(DamageOf(automatic), 1620);

  Dispel(*general);
  EXPECT_EQ(DamageOf(automatic), 1200);
}

TEST_F(SpellParamTest, ACriticalBonusFollowsTheLayersOfItsLatestActivation) {
  const auto cast = scene.CastParam(caster, Teach(SpellCategoryParam::Auto));
  const auto bonus = [&] { return BattleSpellModify::GetSpellCriModifyRate(scene.battle(), caster, *cast, target); };
  const auto buff = Hold(EffectType::ModifySpellCriRate, {0, 100}, 3);
  Dispel(*buff, 2);
  // Losing layers does not touch the bonus, still 3 * 100, until the effect runs again with the
  // one layer left.
  EXPECT_EQ(bonus(), 300);
  Rerun(*buff);
  EXPECT_EQ(bonus(), 100);
  Dispel(*buff);
  EXPECT_EQ(bonus(), 0);
}

TEST_F(SpellParamTest, RangesChangeOnceAndAreRestored) {
  auto& attack = Teach(SpellCategoryParam::Normal, 3000);
  auto& spell = Teach(SpellCategoryParam::Auto, 5000);
  // Type 1 adds 200, type 2 adds 200 thousandths and type 3 nothing. The rate for normal attacks
  // does not push the range below half here: -900 would leave 300, but 1500 remain.
  const struct {
    NewSpellEffectDesc row;
    int32_t attackRange, spellRange;
  } cases[] = {
      {Effect(EffectType::AddSpellDist, {1, 200}), 3200, 5200},
      {Effect(EffectType::AddSpellDist, {2, 200}), 3600, 6000},
      {Effect(EffectType::AddSpellDist, {3, 200}), 3000, 5000},
      {Effect(EffectType::AddNorSpellDist, {500}), 4500, 5000},
      {Effect(EffectType::AddNorSpellDist, {-900}), 1500, 5000},
  };
  for (const auto& change : cases) {
    const auto buff = Give(caster, {change.row});
    Rerun(*buff);
    EXPECT_EQ(BattleSpellSvc::GetSpellMaxDist(caster, attack, false), change.attackRange);
    EXPECT_EQ(BattleSpellSvc::GetSpellMaxDist(caster, spell, false), change.spellRange);
    Dispel(*buff);
    EXPECT_EQ(BattleSpellSvc::GetSpellMaxDist(caster, attack, false), 3000);
  }
}

TEST_F(SpellParamTest, RangeAndShowTypeSwitchAsTheEnemyCountCrossesTheThreshold) {
  auto& spell = Teach(SpellCategoryParam::Manual);
  const auto buff = Give(caster, {Effect(EffectType::ChangeSpellMaxDist, {1, 3, spell.DescId, 2000}),
                                  Effect(EffectType::ChangeSpellShowType, {1, 3, spell.DescId, 1})});
  const auto state = [&] { return std::pair{spell.maxDistOffset, spell.spellShowType}; };
  const std::pair off{0, SpellShowType::Normal};
  const std::pair on{2000, SpellShowType::MaxHurt};
  // The owner and the target make two enemies, one short of the threshold of 3.
  EXPECT_EQ(state(), off);

  auto& third = scene.Monster();
  Rerun(*buff);
  Rerun(*buff);
  EXPECT_EQ(state(), on);
  scene.Kill(third);
  Rerun(*buff);
  EXPECT_EQ(state(), off);

  scene.Monster();
  Rerun(*buff);
  Dispel(*buff);
  EXPECT_EQ(state(), off);
  const auto codes = scene.OutputCodes();
  // One output goes out for each switch: on, off, on, and off by the dispel. The second rerun in
  // an unchanged state sends nothing.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), BattleIOType::ReplaceManualSpellOutput), 4);
}

TEST_F(SpellParamTest, ASpellLosesLevelsForGoodAndItsOldFormStaysUsable) {
  constexpr int32_t kSpell = 77;
  for (const int32_t level : {1, 3}) AddSpellRow({.id = kSpell, .level = level});
  const BattleSpell& old = scene.Spell(caster, {.id = kSpell, .level = 5});
  // Two layers take two levels per run: 5 to 3, then 1, then 0 instead of -1. The rows above cover
  // levels 3 and 1 on the way. The end of the buff gives nothing back.
  const auto buff = Hold(EffectType::ReduceSpellLvByBuff, {kSpell, -1}, 2);
  EXPECT_EQ(BattleSpellSvc::GetSpellLevel(caster, kSpell), 3);
  // The replaced spell object must stay alive and unchanged, since a reference to it may still be
  // in use, as this one is.
  EXPECT_EQ(old.Level, 5);

  Rerun(*buff);
  Rerun(*buff);
  Dispel(*buff);
  EXPECT_EQ(caster.allSpellMap.at(kSpell)->Level, 0);
}

TEST_F(SpellParamTest, ADistanceRateEndsWithItsBuffButASpeedRateWaitsForAHit) {
  caster.rangeType = HeroRangeType::Remote;
  const auto distanceRate = [&] { return BattleDamageCalc::GetDmgDebuffs(caster, target, PropSide::Target); };
  const auto cover = Give(target, {Effect(EffectType::ChangeDmgByCondtion, {3000, -100, 1000, -50, 8000, 1, 0})});
  // The target stands 5500 away, 2500 beyond the 3000 where the row starts. Two full steps of 1000
  // give -100 - 2 * 50 = -200. A start of 9000 is not reached and gives 0.
  EXPECT_EQ(distanceRate(), -200);
  Dispel(*cover);
  Give(target, {Effect(EffectType::ChangeDmgByCondtion, {9000, -100, 1000, -50, 8000, 1, 0})});
  EXPECT_EQ(distanceRate(), 0);

  Set(caster, Prop::NormalSpellSpeed, 900);
  // The buff ends before anything is hit, and its rate must still count afterwards.
  Dispel(*Hold(EffectType::ChangeDmgByCondtion, {0, 10, 100, 10, 500, 0, 1, 250}));
  const auto cast = scene.CastParam(caster);
  EXPECT_EQ(BattleDamageCalc::GetDmgBuffs(scene.battle(), caster, target, PropSide::Caster, *cast), 250);
}

TEST_F(SpellParamTest, ARelativePropertyCountsByLayersAgainstTargetsThatMeetItsCondition) {
  auto& spell = Teach(SpellCategoryParam::Auto);
  const auto mark = AddBuffRow({}).id;
  const auto buff =
      Hold(EffectType::RelativeProp, {1, 100, 0, ToInt(SpellConditionType::TargetBuffId), 1, mark, 0, 1}, 2);
  Rerun(*buff);
  EXPECT_EQ(DamageOf(spell), 1000);
  scene.AddBuff(target, mark);
  // 100 for each of the two layers raises 1000 to 1200, once the target carries the mark.
  EXPECT_EQ(DamageOf(spell), 1200);
  Dispel(*buff);
  EXPECT_EQ(DamageOf(spell), 1000);
}

TEST_F(SpellParamTest, EachPerHitEffectAddsByItsRuleToItsSpellsUntilItEnds) {
  constexpr int32_t kCriCode = 3;
  constexpr int32_t kNormalOnly = 1;
  constexpr int32_t kMark = 5;
  auto& attack = Teach(SpellCategoryParam::Normal);
  auto& manual = Teach(SpellCategoryParam::Manual);
  AddBuffRow({.id = kMark, .layerMax = 10});
  scene.AddBuff(caster, kMark, {.layers = 3});
  scene.AddBuff(target, kMark, {.layers = 2});
  scene.Shield(target, 10);
  // Five signs are placed, but the row counts at most 3, so 3 * 50 = 150.
  BattleSignSvc::AddSign(caster, SignCreateType::Target, target.objId, 8, -1, 5);
  caster.totalHurt = 7000;
  target.startPropDef = 100;
  Set(target, Prop::BaseDef, 60);
  // Against a current maximum of 100000 this is a loss of 200 thousandths, and 200 * 500 / 1000 =
  // 100. In the same way defence fallen from 100 to 60 gives 200, and 30000 hit points left give
  // 350.
  Set(target, Prop::InitHpMax, 125'000);
  Set(target, Prop::Hp, 30'000);

  const struct {
    EffectType type;
    std::vector<int32_t> rule;
    int64_t expected;
  } cases[] = {
      {EffectType::AddPropByTargetMaxHp, {20}, 2000},
      {EffectType::AddPropByTargetMaxHp, {20, 1, Atk, 300}, 300},
      {EffectType::AddPropByOtherProp, {Hit, 100, 500}, 200},
      {EffectType::AddPropByOtherProp, {Hit, 100, 500, 150}, 150},
      {EffectType::AddPropByCasterTotalDmg, {100, Atk, 600}, 600},
      {EffectType::AddPropByHpMaxLose, {500}, 100},
      {EffectType::AddPropByHpMaxLose, {500, 90}, 90},
      {EffectType::AddPropByDefLose, {500}, 200},
      {EffectType::AddPropByTargetLoseHpRate, {500}, 350},
      {EffectType::AddPropByTargetLoseHpRate, {500, 200}, 200},
      {EffectType::AddPropByRecord, {7, 0, 100}, 7},
      {EffectType::AddPropByRecord, {7, 1, 100}, 107},
      {EffectType::AddPropBySign, {8, 50, 3}, 150},
      {EffectType::AddPropByCasterBuffLayer, {kMark, 1, 30}, 91},
      {EffectType::AddPropByTargetBuffLayer, {kMark, 1, 30}, 61},
      {EffectType::ChangeDmgPropByCasterProp, {1, 120, 10, 35}, 35},
      {EffectType::ChangeDmgPropByCasterProp, {2, 120}, 120},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(ToString(row.type));
    std::vector params{kCriCode, kNormalOnly};
    params.insert(params.end(), row.rule.begin(), row.rule.end());
    const auto buff = Hold(row.type, params);
    Rerun(*buff);
    EXPECT_EQ(ExtraCri(attack), row.expected);
    EXPECT_EQ(ExtraCri(manual), 0);
    Dispel(*buff);
    // A leftover node would add to every later row, so the first one ends the test.
    ASSERT_EQ(ExtraCri(attack), 0);
  }
}

TEST_F(SpellParamTest, APerHitRowWithoutAPropertyIsLoggedByItsClassAndAddsNoNode) {
  const std::pair<EffectType, const char*> cases[] = {
      {EffectType::AddPropByTargetMaxHp, "BuffEffectAddPropByTargetMaxHp"},
      {EffectType::AddPropByOtherProp, "BuffEffectAddPropByOther"},
      {EffectType::AddPropByCasterTotalDmg, "BuffEffectAddPropByCasterTotalDmg"},
      {EffectType::AddPropByHpMaxLose, "BuffEffectAddPropByTargetLossHpMaxRate"},
      {EffectType::AddPropByDefLose, "BuffEffectAddPropByLossDefRate"},
      {EffectType::AddPropByTargetLoseHpRate, "BuffEffectAddPropByTargetLoseHpRate"},
      {EffectType::AddPropByRecord, "BuffEffectAddPropByRecord"},
      {EffectType::AddPropBySign, "BuffEffectAddPropBySign"},
      {EffectType::AddPropByCasterBuffLayer, "BuffEffectAddPropByCasterBuffLayer"},
      {EffectType::AddPropByTargetBuffLayer, "BuffEffectAddPropByTargetBuffLayer"},
      {EffectType::ChangeDmgPropByCasterProp, "BuffEffectChangeDmgPropByCasterProp"},
  };
  for (const auto& [type, name] : cases) {
    const auto buff = Hold(type, {21, 0, 500});
    EXPECT_THAT(
        scene.TakeErrors(),
        ElementsAre(std::string(name) + ".DoEffectInner buff:" + std::to_string(buff->DescId) + " prop:21 error"));
    // The buff is still held at this point, so an empty list means that no node was added, not
    // that one was removed.
    EXPECT_THAT(BattleDamageInfluenceSvc::GetDmgInfluenceFactor(caster, DamageInfluenceType::spellExtraProp)->infList,
                IsEmpty());
    Dispel(*buff);
  }
}

}  // namespace
}  // namespace Brask
