/*
 * Enters the world tables in the catalogue by naming each table's manager type once. Row layout
 * and keys come from the included descriptor headers, so adding a column there needs no change
 * here. Rows of different tables refer to each other by plain ids, such as a stage's linePosId or
 * propRuleId, and not through these types.
 */
#include "config/catalogue.h"
#include "config/world/ab_test_rule_desc.h"
#include "config/world/arena_rule_desc.h"
#include "config/world/boss_desc.h"
#include "config/world/campaign_unit_desc.h"
#include "config/world/comm_param_desc.h"
#include "config/world/elite_desc.h"
#include "config/world/hangup_desc.h"
#include "config/world/hundred_tower_desc.h"
#include "config/world/hundred_tower_event_desc.h"
#include "config/world/main_city_desc.h"
#include "config/world/mainland_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "config/world/mainland_rule_desc.h"
#include "config/world/mainland_spawn_desc.h"
#include "config/world/mainland_wave_desc.h"
#include "config/world/tower_defence_desc.h"
#include "config/world/union_hunt_desc.h"
#include "config/world/union_tree_desc.h"

namespace Brask {

void TableCatalogue::AddWorldTables() {
  Add<MainlandDescMgr>();
  Add<MainlandActivityMgr>();
  Add<MainlandGlobalAddDescMgr>();
  Add<MainlandPropRuleDescMgr>();
  Add<MainlandEnergyDescMgr>();
  // Derived keys share one number space with campaign ids: scene 3 of campaign 12 can be stored as
  // 12003, which a campaign 12003 would also use.
  Add<MainlandSpawnDescMgr>();
  Add<MainlandSpawnPosDescMgr>();
  Add<MainlandStrategeDescMgr>();
  Add<MainlandSpawnGroupDescMgr>();
  // Keyed by campaign and stage. Its stages count from 2, so a lookup for stage 1 finds no row.
  Add<MainlandStageDescMgr>();
  Add<MainlandAssistDescMgr>();
  Add<MainlandLineposDescMgr>();
  Add<CampaignMapDescMgr>();
  Add<MainlandTDDescMgr>();
  Add<MainlandTDSpawnDescMgr>();
  // Each delay counts from the row before, so delays of 1000 and 500 put the second team 1500 ms
  // in.
  Add<TDBattleDescMgr>();
  Add<HangupMainlandDescMgr>();
  Add<HangupBattetyDescMgr>();
  Add<NewBossChapterDescMgr>();
  Add<NewBossMainlandDescMgr>();
  Add<BossCommonParamDescMgr>();
  Add<BossWeeklyRewardsDescMgr>();
  Add<ArenaExplorationDailyRuleDescMgr>();
  Add<EliteMainlandCommDescMgr>();
  Add<EliteMainlandStarRewardDescMgr>();
  Add<EliteMainlandRaidAddRateDescMgr>();
  Add<EliteChapterCommDescMgr>();
  Add<EliteChapterShowDescMgr>();
  Add<BattleSummonFirstHeroMgr>();
  Add<CampaignEmployeeDescMgr>();
  Add<HundredTowerIssueDescMgr>();
  Add<HundredTowerIssueRewardDescMgr>();
  Add<HundredTowerChapterDescMgr>();
  Add<HundredTowerLayerDescMgr>();
  Add<HundredTowerBuffLibDescMgr>();
  Add<HundredTowerEventDescMgr>();
  Add<HundredTowerEventLibDescMgr>();
  Add<MainCityBaseDescMgr>();
  Add<MainCityInstituteDescMgr>();
  Add<MainCityInstituteSkillDescMgr>();
  Add<MainCityInstituteLevelDescMgr>();
  Add<CommParamDescMgr>();
  Add<ABTestRuleDescMgr>();
  Add<UnionProfessionTreeNodeDescMgr>();
  Add<UnionProfessionTreeNodeLevelDescMgr>();
  Add<UnionCommanderTreeNodeDescMgr>();
  // Looked up by a node's nodeLevelId, which lets several nodes share one set of levels.
  Add<UnionCommanderTreeNodeLevelDescMgr>();
  Add<UnionHuntBossLoopDescMgr>();
}

}  // namespace Brask
