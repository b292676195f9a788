/*
 * Adds the hero and commander tables to the catalogue, one Add call per table type. Only the type
 * is passed: a KeyedTable takes its table name from its row's kTableName and its key columns from
 * its member pointers, so neither has to be repeated in this list.
 */
#include "config/catalogue.h"
#include "config/hero/commander_desc.h"
#include "config/hero/commander_growth_desc.h"
#include "config/hero/hero_atlas_desc.h"
#include "config/hero/hero_awaken_desc.h"
#include "config/hero/hero_bonus_desc.h"
#include "config/hero/hero_desc.h"
#include "config/hero/hero_fetter_desc.h"
#include "config/hero/hero_level_desc.h"
#include "config/hero/hero_military_desc.h"
#include "config/hero/hero_show_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/hero/hero_talent_desc.h"

namespace Brask {

void TableCatalogue::AddHeroTables() {
  Add<HeroDescMgr>();
  Add<HeroShowDescMgr>();
  Add<HeroSkinDescMgr>();
  Add<HeroSkinPropDescMgr>();
  Add<HeroUpLvMgr>();
  Add<HeroUpSuperLevelDescMgr>();
  Add<HeroStarPropMgr>();
  Add<HeroStarLevelPropDescMgr>();
  Add<HeroStarTalentMgr>();
  Add<HeroTalentStepsPropMgr>();
  Add<HeroTalentResonanceMgr>();
  Add<HeroSuperTalentDescMgr>();
  Add<HeroAwakenSysWakeupDescMgr>();
  Add<HeroAwakenSysPotentialDescMgr>();
  // `level` means different things in the next two tables: here it is the hero level and the
  // second key, while in HeroMilitaryLevelPropDesc it is the military level, under a first key of
  // hero type.
  Add<HeroMilitaryLevelBasePropDescMgr>();
  Add<HeroMilitaryLevelPropDescMgr>();
  Add<HeroMilitarySysUpLevelDescMgr>();
  Add<HeroMilitarySysContinueDescMgr>();
  Add<HeroRenownPropDescMgr>();
  Add<HeroSubraceDescMgr>();
  Add<HeroSuperEvolvePropDescMgr>();
  Add<ProfessionPropDescMgr>();
  Add<HeroFetterDescMgr>();
  Add<HeroFetterPropAwardMgr>();
  Add<HeroAtlasGroupDescMgr>();
  Add<HeroAtlasGroupUpLvDescMgr>();
  Add<CommanderDescMgr>();
  Add<CommanderHeroCardDescMgr>();
  Add<CommanderPropDescMgr>();
  Add<CommanderUpStarDescMgr>();
  Add<CommanderRefineDescMgr>();
  Add<CommanderRefineGroupDescMgr>();
}

}  // namespace Brask
