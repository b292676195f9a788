/*
 * Adds the tables for equipment, treasures, artifacts, dungeon relics, the honour wall and item
 * bonuses to the catalogue. The included headers pair a row struct, which lists its own columns,
 * with the one or two fields that form its key, and the resulting table type is the template
 * argument of Add. Rows point to rows of other tables by plain numbers, so a changed key must also
 * be changed wherever it is used.
 */
#include "config/catalogue.h"
#include "config/equip/artifact_desc.h"
#include "config/equip/dungeon_relic_desc.h"
#include "config/equip/equipment_desc.h"
#include "config/equip/equipment_drop_desc.h"
#include "config/equip/equipment_growth_desc.h"
#include "config/equip/equipment_preset_desc.h"
#include "config/equip/equipment_prop_desc.h"
#include "config/equip/honor_wall_desc.h"
#include "config/equip/item_bonus_desc.h"
#include "config/equip/treasure_desc.h"
#include "config/equip/treasure_star_desc.h"

namespace Brask {

void TableCatalogue::AddEquipTables() {
  Add<EquipmentDescMgr>();
  Add<EquipRandPropDescMgr>();
  Add<EquipmentBlackBaseDescMgr>();
  Add<EquipSuitDescMgr>();
  Add<EquipmentIntensifyDescMgr>();
  Add<EquipmentUpStarDescMgr>();
  Add<EquipmentPropMakeDescMgr>();
  Add<EquipEnchantSuitDescMgr>();
  Add<EquipmentSuitRandDescMgr>();
  Add<EquipmentDropDescMgr>();
  Add<EquipmentItemDropDescMgr>();
  Add<TreasureDescMgr>();
  Add<TreasureEvolutionDescMgr>();
  Add<TreasureGemstoneDescMgr>();
  Add<TreasureStarPropMgr>();
  Add<TreasureStarLevelPropDescMgr>();
  Add<TreasureTiesDescMgr>();
  Add<ArtifactPropDescMgr>();
  Add<DungeonRelicEffectDescMgr>();
  Add<HonorWallHonorDescMgr>();
  Add<HonorWallUpLvDescMgr>();
  Add<HonorWallGridDescMgr>();
  Add<HonorWallTaskLinkDescMgr>();
  Add<GmHeroEquipPropDescMgr>();
  Add<HeroEquipPropEnhanceMgr>();
  Add<HeroRecommendDescMgr>();
  Add<ItemAddPropDescMgr>();
}

}  // namespace Brask
