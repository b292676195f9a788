/*
 * Fills in the properties with which monsters and commanders enter a battle, and gives the rates
 * that follow from race and damage type. For a monster, both config rows are found first; then
 * level, weapon, computed properties, speed and stage rule follow in that order, the later steps
 * building on the same HeroProp. InitStartProp copies values out of the result, so it has to run
 * once they are filled in. The rate functions change nothing and read the properties and the race
 * table.
 */
#include "battle/hero/property/battle_prop_calc.h"

#include "battle/damage/state/damage_enums.h"
#include "battle/hero/property/monster_prop_calc.h"
#include "battle/hero/property/part/outfit_part.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_obj.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/monster_dyn_desc.h"
#include "config/battle/monster_prop_desc.h"
#include "config/battle/race_damage_counter_desc.h"
#include "config/hero/hero_desc.h"
#include "config/world/mainland_desc.h"
#include "config/world/mainland_rule_desc.h"
#include "core/base/arith.h"

namespace Brask::BattlePropCalcSvc {
namespace {

using enum CSPropIDType;

// Refers to the rows held by the config managers and copies neither. It exists only when both were
// found.
struct PropRows {
  const MonsterFeatureDesc& feature;
  const MonsterPropDesc& base;
};

struct MissingRowTexts {
  std::string_view feature;
  std::string_view base;
};

constexpr MissingRowTexts kMonsterTexts{"BattlePropCalcSvc.InitMonsterProp invalid featureId {0}",
                                        "BattlePropCalcSvc.InitMonsterProp invalid propId {0}"};
constexpr MissingRowTexts kCommanderTexts{"BattlePropCalcSvc.InitCommanderProp invalid featureId {0}",
                                          "BattlePropCalcSvc.InitCommanderProp invalid propId {0}"};

// The feature is looked up first, so when both rows are missing, only the feature id is reported.
std::optional<PropRows> FindRows(BattleObj& battle, const MissingRowTexts& texts, int32_t featureId, int32_t propId) {
  const auto feature = MonsterFeatureDescMgr::Instance().GetConfig(featureId);
  if (!feature) {
    BattleLogExtension::InitFetal(battle, texts.feature, featureId);
    return std::nullopt;
  }
  const auto base = MonsterPropDescMgr::Instance().GetConfig(propId);
  if (!base) {
    BattleLogExtension::InitFetal(battle, texts.base, propId);
    return std::nullopt;
  }
  return PropRows{*feature, *base};
}

// The side is tested first, so `mainlandDesc` is read for side B alone and must be set there.
bool MatchesPlayerLevel(const BattleHero& hero) {
  return hero.initSide == BattleSide::SideB &&
         MainlandType{hero.Battle->mainlandDesc->mainlandType} == MainlandType::UnionBoss;
}

// Levels count from 0 here. A configured weaponLevel of 1 arrives as 0 and counts, while 0 arrives
// as -1 and means no weapon.
void AddWeaponProps(HeroProp& prop, int32_t heroId, int32_t artifactLevel) {
  if (artifactLevel < 0) return;
  if (const auto row = HeroDescMgr::Instance().GetConfig(heroId)) {
    ArtifactPart::CalcArtifactProp(prop, row->exclusiveArtifact, artifactLevel);
  }
}

void ApplyStageRule(HeroProp& prop, const MainlandPropRuleDesc& rule) {
  if (rule.hpMaxRate != 0) {
    prop.SetMulitiNodeValue(ExtraHpMaxRate, MultiNodeId::Mainland, rule.hpMaxRate);
    // HpMax is read again after the rate is set, so that the monster starts with full hit points
    // and InitHpMax matches the changed maximum.
    prop.SetValue(Hp, prop.GetValue(HpMax), false);
    prop.SetValue(InitHpMax, prop.GetValue(HpMax), false);
  }
  if (rule.dmgConvRate != 0) {
    // The rule's rate is an increase on the present value: 1000 with a rule of 200 becomes 1000 *
    // 1200 / 1000 = 1200. A present value of 0 stays 0.
    prop.SetValue(DmgConvRate, prop.GetValue(DmgConvRate) * (int64_t{rule.dmgConvRate} + PerMille) / PerMille, true);
  }
}

// The number of the target's race is the column in the row; null when the row has no such column.
Ptr<const RaceDamageCounterDesc::DstRace> CounterAgainst(const RaceDamageCounterDesc& row, RaceType target) {
  const int32_t index = ToInt(target);
  return index >= 0 && index < Count(row.dstRace) ? &At(row.dstRace, index) : nullptr;
}

}  // namespace

void InitStartProp(BattleHero& hero) {
  hero.startPropAtk = hero.prop.GetValueNoCheck(Atk);
  hero.startPropDef = hero.prop.GetValueNoCheck(Def);
  hero.startPropHpMax = hero.prop.GetValueNoCheck(HpMax);
}

void InitMonsterProp(BattleHero& hero, const MonsterBaseDesc& desc, int32_t featureId, int32_t propId, bool isEmployee,
                     Ptr<const MonsterDynRatioDesc> dynRatio) {
  BattleObj& battle = *hero.Battle;
  BATTLE_TRACE(battle, "BattlePropCalcSvc.InitMonsterProp descId {0} featureId {1} propId {2}", hero.DescId, featureId,
               propId);
  const auto rows = FindRows(battle, kMonsterTexts, featureId, propId);
  // Nothing has been written to the creature yet, so a failure leaves its level alone too.
  if (!rows) return;

  // A dynamic ratio row takes precedence over the property row, here and for the weapon level
  // below.
  hero.level = dynRatio ? dynRatio->monsterLv : rows->base.monsterLv;
  // Replaces the level from either row.
  if (MatchesPlayerLevel(hero)) hero.level = battle.topLevelA;

  AddWeaponProps(hero.prop, desc.heroId, (dynRatio ? dynRatio->weaponLevel : rows->base.weaponLevel) - 1);
  CalculatePlayerPropUtils::CalculateMonsterProp(rows->feature, rows->base, hero.prop, desc.heroId, hero.star(),
                                                 isEmployee, dynRatio);
  hero.prop.SetValue(BaseSpeed, desc.moveSpeed, true);
  // Last, because it scales the DmgConvRate and rereads the HpMax that the steps above produced.
  if (hero.initSide == BattleSide::SideB && battle.propRuleDesc) ApplyStageRule(hero.prop, *battle.propRuleDesc);
}

// Unlike for monsters, neither level, weapon, speed nor stage rule is applied.
void InitCommanderProp(BattleHero& hero, int32_t featureId, int32_t propId) {
  if (const auto rows = FindRows(*hero.Battle, kCommanderTexts, featureId, propId)) {
    CalculatePlayerPropUtils::CalculateCommandeProp(rows->feature, rows->base, hero.prop);
  }
}

int64_t GetRaceCounterDamage(const BattleHero& caster, const BattleHero& target) {
  // This caster id skips the race table, so it needs no row and logs no error.
  if (caster.DescId == static_cast<int32_t>(CommDefine::DmgCalcNpcObjID)) return PerMille;

  const auto row = RaceDamageCounterDescMgr::Instance().GetConfig(ToInt(caster.race));
  if (!row) {
    BattleLogExtension::Error(caster.Battle, "BattlePropCalcSvc.GetProfCounter caster {0}-{1} race {2} no Desc",
                              caster.DescId, caster.name, caster.race);
    return PerMille;
  }
  int64_t rate = PerMille;
  if (const auto counter = CounterAgainst(*row, target.race)) {
    rate = counter->damage;
  } else {
    BattleLogExtension::Error(caster.Battle,
                              "BattlePropCalcSvc.GetRaceCounterDamage invalid target race {0}, use default value 1000",
                              target.race);
  }

  // Only an advantage is scaled; the trace shows 0 for the properties that were not read.
  int64_t boost = 0;
  int64_t resist = 0;
  // A rate of 1000 or less is returned as the table has it, so the two properties neither soften
  // nor deepen a disadvantage.
  if (rate > PerMille) {
    boost = caster.prop.GetValue(DoProCounterRate);
    resist = target.prop.GetValue(BeProCounterRate);
    // The product carries three per-mille factors, and dividing by two of them leaves per mille.
    // For a rate of 1200, a boost of 100 and a resist of 50: 1100 * 1200 * 950 / 1000000 = 1254.
    rate = (boost + PerMille) * rate * (PerMille - resist) / (PerMille * PerMille);
  }
  BATTLE_TRACE(caster.Battle,
               "BattlePropCalcSvc.GetRaceCounterDamage caster {0} target {1} dmgRate {2} doRate {3} beRate {4}",
               caster.objId, target.objId, rate, boost, resist);
  return rate;
}

// The table's value is returned as it stands; no property of either creature scales it, unlike the
// damage rate.
int32_t GetRaceCounterCri(const BattleObj& battle, RaceType casterRace, RaceType targetRace) {
  const auto row = RaceDamageCounterDescMgr::Instance().GetConfig(ToInt(casterRace));
  if (!row) {
    BattleLogExtension::Error(battle, "BattlePropCalcSvc.GetRaceCounterCri raceCounterDesc src race {0} no Desc",
                              casterRace);
    return PerMille;
  }
  if (const auto counter = CounterAgainst(*row, targetRace)) return counter->cri;
  BattleLogExtension::Error(battle, "BattlePropCalcSvc.GetProfCounter invalid target race {0}, use default value 1000",
                            targetRace);
  return PerMille;
}

// The extra types share the property of their base type. A role other than the two known ones
// gives 0, so it cannot pass for a defender below.
int64_t GetHeroPropByDmgType(const BattleHero& hero, SpellDamageType damageType, DamageRole role) {
  if (role != DamageRole::Attacker && role != DamageRole::Defender) return 0;

  const bool attacks = role == DamageRole::Attacker;
  switch (damageType) {
    case SpellDamageType::Physical:
    case SpellDamageType::ExtraPhysical: return hero.prop.GetValue(attacks ? PhysicalRateAdd : PhysicalRateRdu);
    case SpellDamageType::Magic:
    case SpellDamageType::ExtraMagic: return hero.prop.GetValue(attacks ? MagicDmgAddRate : MagicDmgReduceRate);
    default: return 0;
  }
}

}  // namespace Brask::BattlePropCalcSvc
