/*
 * Works out the base properties of monsters and commanders from config rows and puts them into a
 * HeroProp. Two lists name the properties: those in the first multiply the property row by the
 * feature row, those in the second add the two. Either result is then scaled by the stage's ratio
 * row in thousandths. The lookups turn a property id into a column, so the formulas need no
 * knowledge of the rows. For a monster, star talents go in before the base values, and FinishProps
 * closes the work for both kinds. Nothing is kept between calls except what the HeroProp holds.
 */
#include "battle/hero/property/monster_prop_calc.h"

#include "battle/hero/property/hero_prop_calc.h"
#include "battle/hero/property/part/star_talent_part.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/state/battle_const.h"
#include "config/battle/monster_dyn_desc.h"
#include "config/battle/monster_prop_desc.h"

namespace Brask::CalculatePlayerPropUtils {
namespace {

using enum CSPropIDType;

// The feature is a factor in thousandths here: 1000 leaves the base as it is, and 0 removes the
// property.
constexpr CSPropIDType kFirstProps[] = {BaseHpMax, BaseSpeed, BaseAtk, BaseDef, BaseMagicDef, Shield, DmgConvRate};

// BaseSteal has columns but is not among them; recorded battles depend on it.
constexpr CSPropIDType kSecondProps[] = {
    BaseCriRate,     BaseCriPower,       BaseCriPowerRes, BaseUncri,       BaseHit,        BaseDodge,     BaseSpellHit,
    BaseSpellRes,    BaseBlockRate,      BaseBlockPower,  BaseDmgRate,     BaseUndmgRate,  BaseHeal,      BaseBeHeal,
    MagicDmgAddRate, MagicDmgReduceRate, PhysicalRateAdd, PhysicalRateRdu, ProfAddDmgRate, ProfRduDmgRate};

// Property rows and ratio rows have the same columns. Neither has the profession rates, so a ratio row cancels those.
template <class Row>
int64_t BaseColumn(CSPropIDType propId, const Row& row) {
  // Serves both as the base value and as the ratio, so a 0 from the default case means two things:
  // no base value in one use, a product of 0 in the other. The 64-bit result also makes the
  // callers multiply in 64 bits.
  switch (propId) {
    case Hp:
    case BaseHpMax: return row.baseHP;
    case BaseAtk: return row.baseAtk;
    case BaseDef: return row.basePhyDef;
    case BaseMagicDef: return row.baseMagDef;
    case BaseCriRate: return row.baseCri;
    case BaseCriPower: return row.baseCriPower;
    case BaseCriPowerRes: return row.baseCriPowerRes;
    case BaseUncri: return row.baseUnCri;
    case BaseHit: return row.baseHit;
    case BaseDodge: return row.baseDodge;
    case BaseBlockRate: return row.baseBlockRate;
    case BaseBlockPower: return row.baseBlockPower;
    case BaseDmgRate: return row.baseDmgRate;
    case BaseUndmgRate: return row.baseUnDmgRate;
    case BaseSteal: return row.baseSteal;
    case BaseSpellHit: return row.baseSpellHit;
    case BaseSpellRes: return row.baseSpellRes;
    // These two answer 1 whatever the row holds.
    case BaseQuality:
    case BaseStar: return 1;
    case DmgConvRate: return row.dmgConvRate;
    case PhysicalRateAdd: return row.physicalRateAdd;
    case PhysicalRateRdu: return row.physicalRateRdu;
    case MagicDmgAddRate: return row.magicRateAdd;
    case MagicDmgReduceRate: return row.magicRateRdu;
    default: return 0;
  }
}

void AddBaseProps(HeroProp& monsterProp, const MonsterPropDesc& base, const MonsterFeatureDesc& feature,
                  Ptr<const MonsterDynRatioDesc> dynRatio) {
  // The lists share no id. One that stood in both would go in twice, once by each formula.
  for (const auto id : kFirstProps) SetMonsterFirstBaseProp(id, monsterProp, base, feature, dynRatio);
  for (const auto id : kSecondProps) SetMonsterSecBaseProp(id, monsterProp, base, feature, dynRatio);
}

}  // namespace

void CalculateMonsterProp(const MonsterFeatureDesc& featurePropDesc, const MonsterPropDesc& basePropDesc,
                          HeroProp& monsterProp, int32_t heroId, int32_t star, bool isEmployee,
                          Ptr<const MonsterDynRatioDesc> dynRatio) {
  // The step of the ratio row wins over both of these. An employee with star 5 uses step 5 without
  // a ratio row, but step 3 if there is a ratio row that says 3.
  const int32_t ownStep = isEmployee ? star : basePropDesc.starTalentStep;
  HeroStarTenlentPart::CalcStarTenlentPropMonstor(monsterProp, heroId, dynRatio ? dynRatio->starTalentStep : ownStep);
  AddBaseProps(monsterProp, basePropDesc, featurePropDesc, dynRatio);
  FinishProps(monsterProp, /*withAnger=*/true);
}

// Commanders get no star talents and no ratio row, so their values are the plain product or sum of
// the two rows. They also finish without anger.
void CalculateCommandeProp(const MonsterFeatureDesc& featurePropDesc, const MonsterPropDesc& basePropDesc,
                           HeroProp& monsterProp) {
  AddBaseProps(monsterProp, basePropDesc, featurePropDesc, nullptr);
  FinishProps(monsterProp, /*withAnger=*/false);
}

void SetMonsterFirstBaseProp(CSPropIDType propId, HeroProp& monsterProp, const MonsterPropDesc& propDesc,
                             const MonsterFeatureDesc& featurePropDesc, Ptr<const MonsterDynRatioDesc> dynRatio) {
  // Hp reads the same columns as BaseHpMax, so without this return a call with Hp would put in the
  // full health a second time, under another id.
  if (propId == Hp) return;
  // Rounds down here and again after the ratio. Base 333 with feature 1500 gives 499, and a ratio
  // of 2000 makes that 998; a single division at the end would give 999, so the two steps must not
  // be merged.
  const int64_t own = GetMonsterBaseProp(propId, propDesc) * GetMonsterFeatureProp(propId, featurePropDesc) / PerMille;
  const int64_t scale = propId == Shield ? PerMille * PerMille : PerMille;
  monsterProp.AddValue(propId, own * GetMonsterDynRatio(propId, dynRatio) / scale, true);
}

void SetMonsterSecBaseProp(CSPropIDType propId, HeroProp& monsterProp, const MonsterPropDesc& propDesc,
                           const MonsterFeatureDesc& featurePropDesc, Ptr<const MonsterDynRatioDesc> dynRatio) {
  // Base 50 and feature 30 with a ratio of 1500 give 80 * 1500 / 1000 = 120. The profession rates
  // have no base column, so a feature of 200 counts as 200 without a ratio row and as 0 with one.
  const int64_t own = GetMonsterBaseProp(propId, propDesc) + GetMonsterFeatureProp(propId, featurePropDesc);
  monsterProp.AddValue(propId, own * GetMonsterDynRatio(propId, dynRatio) / PerMille, true);
}

int64_t GetMonsterBaseProp(CSPropIDType propId, const MonsterPropDesc& propDesc) {
  return BaseColumn(propId, propDesc);
}

int32_t GetMonsterFeatureProp(CSPropIDType propId, const MonsterFeatureDesc& featurePropDesc) {
  // Feature rows name their columns differently and do have the profession rates, hence a switch
  // of their own. The 0 of the default case wipes out a first property but leaves the base of a
  // second one untouched.
  switch (propId) {
    case Hp:
    case BaseHpMax: return featurePropDesc.coeffHP;
    case BaseAtk: return featurePropDesc.coeffAtk;
    case BaseDef: return featurePropDesc.coeffPhyDef;
    case BaseMagicDef: return featurePropDesc.coeffMagDef;
    case BaseCriRate: return featurePropDesc.coeffCri;
    case BaseCriPower: return featurePropDesc.coeffCriPower;
    case BaseCriPowerRes: return featurePropDesc.coeffCriPowerRes;
    case BaseUncri: return featurePropDesc.coeffUnCri;
    case BaseHit: return featurePropDesc.coeffHit;
    case BaseDodge: return featurePropDesc.coeffDodge;
    case BaseBlockRate: return featurePropDesc.coeffBlockRate;
    case BaseBlockPower: return featurePropDesc.coeffBlockPower;
    case BaseDmgRate: return featurePropDesc.coeffDmgRate;
    case BaseUndmgRate: return featurePropDesc.coeffUnDmgRate;
    case BaseSteal: return featurePropDesc.coeffSteal;
    case BaseSpellHit: return featurePropDesc.coeffSpellHit;
    case BaseSpellRes: return featurePropDesc.coeffSpellRes;
    case DmgConvRate: return featurePropDesc.dmgConvRate;
    case PhysicalRateAdd: return featurePropDesc.physicalRateAdd;
    case PhysicalRateRdu: return featurePropDesc.physicalRateRdu;
    case MagicDmgAddRate: return featurePropDesc.magicRateAdd;
    case MagicDmgReduceRate: return featurePropDesc.magicRateRdu;
    case ProfAddDmgRate: return featurePropDesc.coeffProfAddDmgRate;
    case ProfRduDmgRate: return featurePropDesc.coeffProfRduDmgRate;
    default: return 0;
  }
}

int64_t GetMonsterDynRatio(CSPropIDType propId, Ptr<const MonsterDynRatioDesc> dynRatio) {
  // PerMille cancels the division in both formulas. Once there is a row, a property without a
  // column gets ratio 0, not 1000.
  return dynRatio ? BaseColumn(propId, *dynRatio) : PerMille;
}

}  // namespace Brask::CalculatePlayerPropUtils
