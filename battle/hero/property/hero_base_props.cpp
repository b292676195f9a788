/*
 * Works out the share of a hero's properties that comes from its table row: fixed base values,
 * values that grow with level, stars and rank, and the further growth of super evolution.
 * CalculateHeroProp finds the row, takes one factor from StarGrowth, applies it to the four
 * growing properties, then adds the fixed ones and the super-evolution share. Everything is added
 * into the caller's HeroProp, and no other state is kept. The profession tree at the end stands
 * apart and is called separately with a profession and the learned nodes.
 */
#include "battle/hero/property/hero_base_props.h"

#include <optional>

#include "battle/hero/property/prop_list.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/record/side_progression.h"
#include "battle/host/state/battle_const.h"
#include "config/hero/hero_bonus_desc.h"
#include "config/hero/hero_desc.h"
#include "config/hero/hero_military_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/world/comm_param_desc.h"
#include "config/world/union_tree_desc.h"
#include "core/log/trace_log.h"

namespace Brask::CalculatePlayerPropUtils {
namespace {

using enum CSPropIDType;

// The table growth and the star factor are both in thousandths, so their product is divided by a
// million.
constexpr int64_t kGrowthScale = 1'000'000;

// First keys of the growth tables.
constexpr int32_t kCommonGroup = 1;
constexpr int32_t kEmployeeGroup = 2;
constexpr int32_t kAwakenedGroupStep = 1000;

// Adding 0 matters too: it recomputes the final property.
constexpr CSPropIDType kSecondProps[] = {
    BaseSpeed,      BaseQuality,   BaseStar,        BaseCriRate,        BaseCriPower,    BaseCriPowerRes,
    BaseUncri,      BaseHit,       BaseDodge,       BaseSpellHit,       BaseSpellRes,    BaseBlockRate,
    BaseBlockPower, BaseDmgRate,   BaseUndmgRate,   BaseSteal,          Shield,          BaseHeal,
    BaseBeHeal,     DmgConvRate,   MagicDmgAddRate, MagicDmgReduceRate, PhysicalRateAdd, PhysicalRateRdu,
    ProfAddDmgRate, ProfRduDmgRate};

Ptr<const HeroDesc> FindHeroRow(const DBHero& hero) {
  const auto desc = HeroDescMgr::Instance().GetConfig(hero.DescId);
  if (!desc) TraceLog::Error("CalculatePlayerPropUtils.CalculateHeroProp DBHero descid {0} no Desc ", hero.DescId);
  return desc;
}

// A hero that has not awakened uses the group as it is, while an awakened one gets a group per
// awakening level. Group 2 at WakeUpLevel 3 gives 2 * 1000 + 3 = 2003.
int32_t GrowthGroup(int32_t group, const DBHero& hero) {
  return hero.WakeUpLevel < 1 ? group : group * kAwakenedGroupStep + hero.WakeUpLevel;
}

// None without the row, or outside its list.
template <class Row>
std::optional<int32_t> GrowthAt(Ptr<const Row> row, int64_t index) {
  if (!row || index < 0 || index >= Count(row->growth)) return std::nullopt;
  return At(row->growth, index);
}

// Returns the factor for the growth of the first properties, where PerMille is neutral and is what
// a hero without stars or without a matching entry gets. Stars count from 1 and the lists from 0,
// so Star 0 gives index -1, which GrowthAt turns into none.
int64_t StarGrowth(const DBHero& hero, const HeroDesc& desc) {
  const int32_t group = GrowthGroup(desc.employeeTLevel == 1 ? kEmployeeGroup : kCommonGroup, hero);
  const auto row = HeroStarLevelPropDescMgr::Instance().GetConfig(group, hero.Level);
  if (!row && hero.Star >= 1) {
    TraceLog::Error("CalculatePlayerPropUtils.CalculateHeroProp DBHero descid {0} no HeroStarLevelPropDesc {1}-{2}",
                    hero.DescId, group, hero.Level);
  }
  const int64_t index = int64_t{hero.Star} - 1;
  const auto growth = GrowthAt(row, index);

  if (const int32_t rank = hero.MilitaryUpLevel; rank >= 1) {
    const auto rate = GrowthAt(HeroMilitaryLevelPropDescMgr::Instance().GetConfig(kCommonGroup, rank), index);
    const auto extra = GrowthAt(HeroMilitaryLevelBasePropDescMgr::Instance().GetConfig(rank, hero.Level), index);
    // All three entries must exist for the rank to count; otherwise the star growth stands alone.
    // Growth 1500, extra 100 and rate 200 give 1600 * 1200 / 1000 = 1920. The widening comes
    // before the sum and the product, so neither wraps at 32 bits.
    if (growth && rate && extra) return (int64_t{*growth} + *extra) * (int64_t{*rate} + PerMille) / PerMille;
    TraceLog::Error(
        "CalculatePlayerPropUtils.CalculateHeroProp DBHero descid {0} no MilitaryUpLevel HeroMilitaryLevelPropDesc  "
        "{1}",
        hero.DescId, rank);
  }
  return growth.value_or(PerMille);
}

}  // namespace

bool CalculateHeroProp(const DBHero& hero, HeroProp& heroProp) {
  const auto desc = FindHeroRow(hero);
  if (!desc) return false;

  HeroSelfPartPropUtils::GetHeroSelfAddProp(*desc, hero, heroProp);
  const int64_t starGrowth = StarGrowth(hero, *desc);
  for (const auto id : {BaseHpMax, BaseAtk, BaseDef, BaseMagicDef}) {
    SetPlayerHeroFirstBaseProp(id, heroProp, *desc, starGrowth);
  }
  for (const auto id : kSecondProps) SetPlayerHeroSecBaseProp(id, heroProp, *desc);
  CalcHeroSuperLevelAddProp(hero, heroProp);
  return true;
}

// Hp reads the same row values as BaseHpMax, although SetPlayerHeroFirstBaseProp does not write
// it. `growth` is assigned on every path, so its earlier value never matters.
int32_t GetHeroBaseFirstProp(CSPropIDType propId, const HeroDesc& heroConfig, int64_t& growth) {
  switch (propId) {
    case Hp:
    case BaseHpMax: growth = heroConfig.growthHP; return heroConfig.baseHP;
    case BaseAtk: growth = heroConfig.growthAtk; return heroConfig.baseAtk;
    case BaseDef: growth = heroConfig.growthPhyDef; return heroConfig.basePhyDef;
    case BaseMagicDef: growth = heroConfig.growthMagDef; return heroConfig.baseMagDef;
    case BaseSpeed: growth = 0; return heroConfig.moveSpeed;
    default: growth = 0; return 0;
  }
}

// Entries of kSecondProps without a case here, such as Shield and BaseHeal, give 0 and are still
// added, for the sake of the recomputation.
int32_t GetHeroBaseSecondProp(CSPropIDType propId, const HeroDesc& heroConfig) {
  switch (propId) {
    case BaseSpeed: return heroConfig.moveSpeed;
    case BaseQuality: return heroConfig.defaultQuality;
    case BaseStar: return heroConfig.defaultStar;
    case BaseCriRate: return heroConfig.baseCriRate;
    case BaseCriPower: return heroConfig.baseCriPower;
    case BaseCriPowerRes: return heroConfig.baseCriPowerRes;
    case BaseUncri: return heroConfig.baseUnCri;
    case BaseHit: return heroConfig.baseHit;
    case BaseDodge: return heroConfig.baseDodge;
    case BaseSpellHit: return heroConfig.baseSpellHit;
    case BaseSpellRes: return heroConfig.baseSpellRes;
    case BaseBlockRate: return heroConfig.baseBlockRate;
    case BaseBlockPower: return heroConfig.baseBlockPower;
    case BaseDmgRate: return heroConfig.baseDmgRate;
    case BaseUndmgRate: return heroConfig.baseUnDmgRate;
    case BaseSteal: return heroConfig.baseSteal;
    case DmgConvRate: return heroConfig.DmgConvRate;
    case MagicDmgAddRate: return heroConfig.magicRateAdd;
    case MagicDmgReduceRate: return heroConfig.magicRateRdu;
    case PhysicalRateAdd: return heroConfig.physicalRateAdd;
    case PhysicalRateRdu: return heroConfig.physicalRateRdu;
    case ProfAddDmgRate: return heroConfig.profAddDmgRate;
    case ProfRduDmgRate: return heroConfig.profRduDmgRate;
    default: return 0;
  }
}

void SetPlayerHeroFirstBaseProp(CSPropIDType propId, HeroProp& heroProp, const HeroDesc& desc, int64_t starGrowth) {
  // Current hit points are not built up here; FinishProps copies them from the finished HpMax.
  if (propId == Hp) return;
  int64_t growth = 0;
  const int32_t base = GetHeroBaseFirstProp(propId, desc, growth);
  // The division truncates before the base is added: growth 50,500 with factor 1,200 gives 60.6,
  // cut to 60, and a base of 100 makes 160.
  heroProp.AddValue(propId, starGrowth * growth / kGrowthScale + base, true);
}

void SetPlayerHeroSecBaseProp(CSPropIDType propId, HeroProp& heroProp, const HeroDesc& desc) {
  heroProp.AddValue(propId, GetHeroBaseSecondProp(propId, desc), true);
}

void CalcHeroSuperLevelAddProp(const DBHero& hero, HeroProp& heroProp) {
  const auto desc = FindHeroRow(hero);
  if (!desc || hero.SuperEvolve == 0) return;
  const int32_t minStar = RequireCommParam(CommParamId::SuperEvolveMinStar);
  if (hero.Star < minStar) return;

  const int32_t group = GrowthGroup(kCommonGroup, hero);
  const auto row = HeroSuperEvolvePropDescMgr::Instance().GetConfig(group, hero.SuperEvolveLevel);
  if (!row) {
    TraceLog::Error("CalculatePlayerPropUtils.CalcHeroSuperLevelAddProp descid {0} no HeroSuperEvolvePropDesc {1}-{2}",
                    hero.DescId, group, hero.SuperEvolveLevel);
  }
  // The list begins at the lowest star allowed, so with a minimum of 10 a hero of 12 stars reads
  // index 2. A missing row is logged above but still yields PerMille, so the plain growth is added
  // once more. Magic defence takes no part.
  const int32_t starGrowth = GrowthAt(row, int64_t{hero.Star} - minStar).value_or(PerMille);
  for (const auto id : {BaseHpMax, BaseAtk, BaseDef}) SetHeroSuperEvolveProp(id, heroProp, *desc, starGrowth);
}

void SetHeroSuperEvolveProp(CSPropIDType propId, HeroProp& heroProp, const HeroDesc& desc, int32_t starGrowth) {
  int64_t growth = 0;
  // The returned base is dropped, because SetPlayerHeroFirstBaseProp adds it already and it would
  // count twice.
  GetHeroBaseFirstProp(propId, desc, growth);
  heroProp.AddValue(propId, static_cast<int32_t>(growth * starGrowth / kGrowthScale), true);
}

}  // namespace Brask::CalculatePlayerPropUtils

namespace Brask::HeroSelfPartPropUtils {

// Nodes below level 1, nodes of another profession and nodes without rows are passed over without
// a log entry.
void AddProfessionTreeProp(int32_t profType, HeroProp& heroProp, const ProfessionTreeInfo& treeInfo) {
  for (const auto& [nodeId, level] : treeInfo.ProfessionTreeList) {
    if (level < 1) continue;
    const auto node = UnionProfessionTreeNodeDescMgr::Instance().GetConfig(nodeId);
    if (!node || node->profType != profType) continue;
    const auto values = UnionProfessionTreeNodeLevelDescMgr::Instance().GetConfig(nodeId, level);
    if (!values) continue;
    // Just the row of the reached level is read, so its values must already include those of the
    // lower levels.
    AddTableProp(heroProp, node->mainPropId, values->mainPropTotalValue);
    AddTableProp(heroProp, node->vicePropId, values->vicePropTotalValue);
  }
}

}  // namespace Brask::HeroSelfPartPropUtils
