/*
 * Adds to a hero what its equipment gives. Each piece brings main properties that grow with its
 * level, random ones that do not, and black ones if the hero has enough stars. Suit bonuses
 * follow, taken from the suit ids in the hero's record and not worked out from the pieces. The
 * star limit is checked once and handed to each piece.
 */
#include "battle/hero/property/part/equipment_part.h"

#include <algorithm>

#include "battle/hero/property/prop_list.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/hero_info.h"
#include "config/equip/equipment_desc.h"
#include "config/equip/equipment_prop_desc.h"
#include "config/hero/hero_desc.h"
#include "config/world/comm_param_desc.h"

namespace Brask::EquipmentPart {
namespace {

// Level 16 is both the last at which main properties grow and black level 0. Level 24 is black
// level 8.
constexpr int32_t kLastPlainLevel = 16;
constexpr int32_t kLastBlackLevel = 24;

void AddRolledProps(HeroProp& heroProp, int32_t group, const std::vector<int32_t>& indexes, int32_t level) {
  for (const int32_t index : indexes) {
    // Main and random properties are drawn from the same group and differ only in the level passed
    // in. An index without a row is skipped.
    const auto row = EquipRandPropDescMgr::Instance().GetConfig(group, index);
    if (row) AddTableProp(heroProp, row->addPropType, GetEquipmentBaseProp(row, level));
  }
}

void AddBlackProps(HeroProp& heroProp, const DBEquipment& equipment) {
  // Level 16 passes and gives the black values without growth. A level above 24 is not capped but
  // gives no black properties at all.
  if (equipment.Level < kLastPlainLevel || equipment.Level > kLastBlackLevel) return;
  const auto row = EquipmentBlackBaseDescMgr::Instance().GetConfig(equipment.DescId);
  if (!row || row->nowQuality == 0) return;

  const int32_t blackLevel = equipment.Level - kLastPlainLevel;
  // At level 20 the black level is 4, so a value of 100 with growth 15 gives 160.
  for (const auto& [id, value, growth] : row->blackAddProp) AddTableProp(heroProp, id, value + blackLevel * growth);
}

void AddSuitProps(HeroProp& heroProp, int32_t suitId, bool isBlack) {
  const auto suit = EquipSuitDescMgr::Instance().GetConfig(suitId);
  if (!suit) {
    TraceLog::Error("EquipmentPartPropUtils.GetEquipmentSuitProp not find suitId {0} ", suitId);
    return;
  }
  // Both kinds of suit share one row and differ in the list that is read.
  for (const auto& [id, value] : isBlack ? suit->blackaddProp : suit->addProp) {
    if (value > 0) AddTableProp(heroProp, id, value);
  }
}

}  // namespace

void CalcEquipmentProp(const HeroInfo& heroInfo, HeroProp& heroProp) {
  const DBHero& hero = heroInfo.Dbhero;
  const auto desc = HeroDescMgr::Instance().GetConfig(hero.DescId);
  if (!desc) {
    TraceLog::Error("CalcEquipmentProp No descId {0}", hero.DescId);
    return;
  }

  const auto limit = desc->employeeTLevel == 1 ? CommParamId::BlackEquipMinStarTLevel1 : CommParamId::BlackEquipMinStar;
  // Heroes with `employeeTLevel` 1 have a star limit of their own. Reaching the limit exactly is
  // enough.
  const bool canActiveBlack = hero.Star >= RequireCommParam(limit);
  for (const DBEquipment& piece : heroInfo.Equipment) GetEquipmentBaseAddProp(piece, heroProp, canActiveBlack);
  for (const int32_t suitId : hero.EquipmentSuit) {
    if (suitId > 0) GetEquipmentSuitProp(suitId, heroProp);
  }
  // `canActiveBlack` governs the pieces alone; the black suits count as the record lists them.
  for (const int32_t suitId : hero.EquipmentBlackSuit) {
    if (suitId > 0) GetEquipmentBlackSuitProp(suitId, heroProp);
  }
}

void GetEquipmentBaseAddProp(const DBEquipment& equipment, HeroProp& heroProp, bool CanActiveBlack) {
  const auto desc = EquipmentDescMgr::Instance().GetConfig(equipment.DescId);
  if (!desc) {
    TraceLog::Error("EquipmentPartPropUtils.GetEquipmentAddProp DescId {0} not in table", equipment.DescId);
    return;
  }

  BATTLE_TRACE(nullptr,
               "EquipmentPartPropUtils.GetEquipmentAddProp DescId {0} star {1} desc.upStarCode {2} addBaseGrowth {3}",
               equipment.DescId, 0, desc->upStarCode, 0);
  // Growth stops at level 16: a value of 200 with growth 10 gives 360 at level 16 and still 360 at
  // level 20.
  AddRolledProps(heroProp, desc->rndPropGroup, equipment.MainPropIndex, std::min(equipment.Level, kLastPlainLevel));
  // Level 0 cancels the growth, which leaves the value of the row.
  AddRolledProps(heroProp, desc->rndPropGroup, equipment.RandPropIndex, /*level=*/0);
  if (CanActiveBlack) AddBlackProps(heroProp, equipment);
}

void GetEquipmentSuitProp(int32_t suitId, HeroProp& heroProp) { AddSuitProps(heroProp, suitId, /*isBlack=*/false); }

void GetEquipmentBlackSuitProp(int32_t suitId, HeroProp& heroProp) { AddSuitProps(heroProp, suitId, /*isBlack=*/true); }

int32_t GetEquipmentBaseProp(Ptr<const EquipRandPropDesc> desc, int32_t intensifyLv) {
  return desc ? desc->addPropValue + intensifyLv * desc->mainPropGrowVal : 0;
}

}  // namespace Brask::EquipmentPart
