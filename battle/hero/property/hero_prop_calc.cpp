/*
 * Assembles a hero's property set and rates its power. In the two large calculations one system
 * after another adds to a shared HeroProp; FinishHero then scales by the enhancement slots, adds
 * the base values of the hero's row, and sets hit points, power and maxima. The power is taken
 * from the values present at that last step, so spell power and lineup properties have to be in
 * the set beforehand. CalculateHeroPropNoSys covers the same systems in another order and can
 * leave some of them out.
 */
#include "battle/hero/property/hero_prop_calc.h"

#include <utility>

#include "battle/hero/property/hero_base_props.h"
#include "battle/hero/property/part/arena_part.h"
#include "battle/hero/property/part/commander_part.h"
#include "battle/hero/property/part/equipment_part.h"
#include "battle/hero/property/part/honor_wall_part.h"
#include "battle/hero/property/part/institute_part.h"
#include "battle/hero/property/part/military_continue_part.h"
#include "battle/hero/property/part/outfit_part.h"
#include "battle/hero/property/part/star_talent_part.h"
#include "battle/hero/property/part/treasure_part.h"
#include "battle/hero/property/part/wakeup_potential_part.h"
#include "battle/hero/property/prop_list.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/state/battle_const.h"
#include "config/battle/battle_param_desc.h"
#include "config/battle/spell_desc.h"
#include "config/hero/hero_desc.h"
#include "config/hero/hero_level_desc.h"
#include "core/log/trace_log.h"
#include "core/math/il_math.h"

namespace Brask::CalculatePlayerPropUtils {
namespace {

using enum CSPropIDType;

// These are bits of the `system` argument and can be combined: 17 leaves out both the equipment
// and the profession tree.
constexpr int32_t kWithoutEquipment = 1;
constexpr int32_t kWithoutTreasures = 8;
constexpr int32_t kWithoutProfessionTree = 16;

// The first of each pair is a slot that holds a property id, the second the slot with its rate in
// thousandths.
constexpr std::pair<CSPropIDType, CSPropIDType> kEnhanceSlots[] = {
    {EnhancePropId1, EnhancePropRate1}, {EnhancePropId2, EnhancePropRate2}, {EnhancePropId3, EnhancePropRate3},
    {EnhancePropId4, EnhancePropRate4}, {EnhancePropId5, EnhancePropRate5},
};

// The secondary properties that count as they stand.
constexpr std::pair<CSPropIDType, int32_t CalPowerParamDesc::*> kPowerWeights[] = {
    {CriPowerRes, &CalPowerParamDesc::criRes},
    {DmgRate, &CalPowerParamDesc::dmgRate},
    {UndmgRate, &CalPowerParamDesc::undmgRate},
    {SpellHit, &CalPowerParamDesc::spellHit},
    {SpellRes, &CalPowerParamDesc::spellRes},
    {NormalSpellSpeed, &CalPowerParamDesc::normalAtkSpeed},
    {PVPAddDmgRate, &CalPowerParamDesc::PVPAdd},
    {PVPReductionDmgRate, &CalPowerParamDesc::PVPReduction},
    {WormDmgRate, &CalPowerParamDesc::WormDmgRate},
    {ProtossDmgRate, &CalPowerParamDesc::ProtossDmgRate},
    {MachineryDmgRate, &CalPowerParamDesc::MachineryDmgRate},
    {PVPHealRate, &CalPowerParamDesc::PVPHealRate},
    {PVPShieldRate, &CalPowerParamDesc::PVPShieldRate},
    {BeHeal, &CalPowerParamDesc::BeHeal},
    {TotalHeal, &CalPowerParamDesc::TotalHeal},  // The component and not `Heal`; the server rates it so.
};

// A null `propData` or `treeInfo` skips that part, which is how CalculateHeroPropNoSys leaves it
// out. A bless level without a row adds nothing.
void AddAccountProps(const HeroInfo& heroInfo, HeroProp& heroProp, const HeroDesc& desc, int32_t blessLevel,
                     Ptr<const TreasurePropData> propData, Ptr<const ProfessionTreeInfo> treeInfo) {
  if (const auto bless = HeroUpLvMgr::Instance().GetConfig(blessLevel)) {
    AddTableProp(heroProp, bless->provingAddPropId, bless->provingAddPropValue);
  }
  if (propData) HeroTreasurePart::AddTreasureCommonProp(heroInfo, heroProp, *propData);
  if (treeInfo) HeroSelfPartPropUtils::AddProfessionTreeProp(desc.profType, heroProp, *treeInfo);
}

// The base values come after the enhancement, and replace whatever was added to most final properties directly.
void FinishHero(const HeroInfo& heroInfo, HeroProp& heroProp) {
  // The scaling reads what the earlier parts have put into the slots and into the properties they
  // name, so anything added after this call goes unscaled.
  CalcHeroPropEnhance(heroProp);
  // The result can be ignored, because both callers have already found the row of the same DescId.
  CalculateHeroProp(heroInfo.Dbhero, heroProp);
  FinishProps(heroProp, /*withAnger=*/true);
}

}  // namespace

// The rates add up: spells with a powerRate of 50 and 30 raise SpellPowerRate by 80. The sum takes
// effect later, when CalculateHeroPower turns it into a factor. Spells without a row or with a
// rate of 0 or less are passed over.
void AddSpellPower(HeroProp& heroProp, const std::vector<IDValue32>& spells) {
  for (const auto& [id, level] : spells) {
    const auto row = SpellDescMgr::Instance().GetConfig(id, level);
    if (row && row->powerRate > 0) heroProp.AddValueNoCheck(SpellPowerRate, row->powerRate, true);
  }
}

// A null argument leaves out its part. The commander tree needs the race counts as well, so it is
// skipped when either of the two is null.
void AddLineupPropData(const HeroInfo& heroInfo, HeroProp& heroProp, Ptr<const TreasureLineUpData> lineupTreasure,
                       Ptr<const DBCommander> commander, Ptr<const CommanderTree> commanderTree,
                       Ptr<const std::map<RaceType, int32_t>> raceNumMap,
                       Ptr<const std::vector<IDValue32>> arenaProps) {
  if (lineupTreasure) HeroTreasurePart::AddTreasureLineUpProp(heroInfo, heroProp, *lineupTreasure);
  if (commander) CommanderPart::AddCommanderProp(heroInfo, heroProp, *commander);
  if (commanderTree && raceNumMap) {
    CommanderTreePart::AddCommanderTreeProp(heroInfo, heroProp, *commanderTree, *raceNumMap);
  }
  if (arenaProps) ArenaPart::AddProps(heroProp, *arenaProps);
}

bool CalculateHeroProp(const HeroInfo& heroInfo, HeroProp& heroProp, Ptr<const TreasurePropData> propData,
                       Ptr<const ProfessionTreeInfo> treeInfo, Ptr<const DBWakeUpForAllInfo> wakeUpInfo,
                       Ptr<const DBMilitaryUpForAllInfo> mililatyInfo, int32_t blessLevel,
                       const std::vector<int32_t>& honorWallIds, int32_t honorWallLevel,
                       const std::vector<int32_t>& ExHonorWallIds) {
  // The row is checked before anything is written, so on failure `heroProp` is left as it was.
  const auto desc = HeroDescMgr::Instance().GetConfig(heroInfo.Dbhero.DescId);
  if (!desc) {
    TraceLog::Error("CalculatePlayerPropUtils.CalculateHeroProp hero id {0} no Desc ", heroInfo.Dbhero.DescId);
    return false;
  }

  heroProp.IsBlockPublicSpeed = desc->notActiveProp == 0;
  AddAccountProps(heroInfo, heroProp, *desc, blessLevel, propData, treeInfo);
  if (wakeUpInfo) HeroWakeupPotentialPart::CalcWakeupAllProp(heroInfo, heroProp, *wakeUpInfo);
  if (mililatyInfo) HeroMilitaryContinuePart::CalcMilitaryAllProp(heroInfo, heroProp, *mililatyInfo);
  HeroAtlasPart::GetHeroAtlasProp(*desc, heroInfo, heroProp);
  HeroStarTenlentPart::CalcStarTenlentProp(heroInfo, heroProp);
  EquipmentPart::CalcEquipmentProp(heroInfo, heroProp);
  ArtifactPart::CalcArtifactProp(heroInfo, heroProp);
  SkinPart::CalcSkinProp(heroInfo, heroProp);
  HonorWallPart::CalcHonorWallProp(heroInfo, heroProp, honorWallIds, ExHonorWallIds, honorWallLevel, *desc);
  HeroWakeupPotentialPart::CalcWakeupPotentialProp(heroInfo, heroProp);
  // This has to follow all the parts, since hit points and power are taken from the finished
  // values.
  FinishHero(heroInfo, heroProp);
  return true;
}

// The awakening and rank records are references here, so unlike in the full calculation they
// cannot be left out.
bool CalculateHeroPropNoSys(const HeroInfo& heroInfo, HeroProp& heroProp, Ptr<const TreasurePropData> propData,
                            Ptr<const ProfessionTreeInfo> treeInfo, const DBWakeUpForAllInfo& allwakeups,
                            const DBMilitaryUpForAllInfo& militaryInfo, int32_t blessLevel, int32_t system,
                            const std::vector<int32_t>& honorWallIds, int32_t honorWallLevel,
                            const std::vector<int32_t>& ExHonorWallIds) {
  const auto desc = HeroDescMgr::Instance().GetConfig(heroInfo.Dbhero.DescId);
  if (!desc) {
    TraceLog::Error("CalculatePlayerPropUtils.CalculateHeroPropNoSys hero id {0} no Desc ", heroInfo.Dbhero.DescId);
    return false;
  }

  // Not the order of the full calculation, which shows where a row adds to a final property directly.
  AddAccountProps(heroInfo, heroProp, *desc, blessLevel, (system & kWithoutTreasures) != 0 ? nullptr : propData,
                  (system & kWithoutProfessionTree) != 0 ? nullptr : treeInfo);
  HeroAtlasPart::GetHeroAtlasProp(*desc, heroInfo, heroProp);
  HeroStarTenlentPart::CalcStarTenlentProp(heroInfo, heroProp);
  HeroWakeupPotentialPart::CalcWakeupPotentialProp(heroInfo, heroProp);
  HeroWakeupPotentialPart::CalcWakeupAllProp(heroInfo, heroProp, allwakeups);
  HeroMilitaryContinuePart::CalcMilitaryAllProp(heroInfo, heroProp, militaryInfo);
  HonorWallPart::CalcHonorWallProp(heroInfo, heroProp, honorWallIds, ExHonorWallIds, honorWallLevel, *desc);
  if ((system & kWithoutEquipment) == 0) EquipmentPart::CalcEquipmentProp(heroInfo, heroProp);
  ArtifactPart::CalcArtifactProp(heroInfo, heroProp);
  SkinPart::CalcSkinProp(heroInfo, heroProp);
  FinishHero(heroInfo, heroProp);
  return true;
}

// The slots are worked off in order, each starting from the property's current value. Two slots of
// 100 that name the same property therefore compound: 1000 becomes 1100 and then 1210.
void CalcHeroPropEnhance(HeroProp& heroProp) {
  for (const auto& [idSlot, rateSlot] : kEnhanceSlots) {
    CalcHeroPropEnhanceOne(heroProp, heroProp.GetValue(idSlot), heroProp.GetValue(rateSlot));
  }
}

// A value of 2000 with a rate of 150 becomes 2000 * 1150 / 1000 = 2300, and a negative rate lowers
// it. With a rate of 0 nothing is written, so the id of such a slot does not matter.
void CalcHeroPropEnhanceOne(HeroProp& heroProp, int64_t propId, int64_t incRate) {
  const CSPropIDType id{static_cast<int32_t>(propId)};
  if (incRate != 0) heroProp.SetValue(id, heroProp.GetValue(id) * (incRate + PerMille) / PerMille, true);
}

// Power is the weighted sum of attack, defence and hit points, times a factor from spells and
// secondary properties, plus ExtraPower, which the factor does not touch. A spell factor of 1440
// and a secondary factor of 1000 have a root of about 1200, so a primary sum of 5000 counts as
// 6000. With no bonus both factors are 1000 and the result is about neutral.
int64_t CalculateHeroPower(const HeroProp& heroProp) {
  const CalPowerParamDesc& weights = CalPowerParamDescMgr::Instance().FirstRow();
  const auto value = [&](CSPropIDType id) { return heroProp.GetValue(id); };

  // Critical rate and critical power count as a product, so if either is 0 the other adds nothing
  // here.
  int64_t secondary = value(CriRate) * value(CriPower) * weights.cri / PerMille;
  for (const auto& [id, weight] : kPowerWeights) secondary += value(id) * weights.*weight;
  const int64_t spellFactor = value(SpellPowerRate) * weights.spellPower / PerMille + PerMille;
  const int64_t secondaryFactor = secondary / PerMille + PerMille;

  // The root is approximate, and the server's rating has the same errors.
  const int64_t factor = ILMath::reckon_sqrt(spellFactor * secondaryFactor);
  // Each division truncates, so regrouping the terms would shift the result and part it from the
  // server's rating.
  const int64_t primary = (value(Atk) * weights.atk + value(Def) * weights.def + value(HpMax) * weights.hp) / PerMille;
  return value(ExtraPower) + primary * factor / PerMille;
}

void FinishProps(HeroProp& heroProp, bool withAnger) {
  // HpMax must be final by now, because Hp and InitHpMax are copies that do not follow it from
  // here.
  heroProp.SetValueNoCheck(Hp, heroProp.GetValue(HpMax), true);
  heroProp.SetValueNoCheck(InitHpMax, heroProp.GetValue(HpMax), true);
  // The rating is kept both in the field and as the Power property, and describes the set at this
  // moment. It reads neither energy nor anger, so their maxima can be set afterwards.
  heroProp.power = CalculateHeroPower(heroProp);
  heroProp.SetValueNoCheck(Power, heroProp.power, false);

  const BattleParamDesc& params = BattleParamDescMgr::Instance().FirstRow();
  heroProp.SetValueNoCheck(EnergyMax, params.energyMax, true);
  if (withAnger) heroProp.SetValueNoCheck(AngerMax, params.angerMax, true);
}

}  // namespace Brask::CalculatePlayerPropUtils
