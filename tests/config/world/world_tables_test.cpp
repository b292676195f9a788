/*
 * Loads world, boss, tower and city tables through their manager singletons and compares layouts,
 * member values and lookups with expectations. Layout tests use rows that hold their own one-based
 * column numbers, so an expected value is also a position in the file. The other tests load a few
 * rows of text, or call helpers on rows built in place, to fix ordering, number width, clamping
 * and missing entries. Loaded rows outlive a test body, and the fixture therefore resets the
 * tables after each one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/hero/hero_desc.h"
#include "config/world/boss_desc.h"
#include "config/world/comm_param_desc.h"
#include "config/world/elite_desc.h"
#include "config/world/hangup_desc.h"
#include "config/world/mainland_desc.h"
#include "config/world/mainland_rule_desc.h"
#include "config/world/mainland_spawn_desc.h"
#include "config/world/mainland_wave_desc.h"
#include "config/world/tower_defence_desc.h"
#include "core/base/error.h"
#include "tests/support/config/table_rows.h"
#include "tests/support/config/table_shape.h"

namespace Brask {
namespace {

using testing::ElementsAre;

class WorldTablesTest : public testing::Test {
 protected:
  void TearDown() override { ResetTables(); }
};

TEST_F(WorldTablesTest, FilesHaveTheirColumns) {
  // An entry holds the table name, its number of columns and its first and last title. A column
  // added in the middle changes the count, while one added or removed at an end changes a title as
  // well.
  ExpectColumns({
      {"MainlandDesc", 136, "id", "useDynId"},
      {"MainlandActivity", 15, "Type", "HpGoldRate"},
      {"MainlandGlobalAddDesc", 5, "mainlandId", "hangupAddHangupFenchen"},
      {"MainlandPropRuleDesc", 3, "id", "dmgConvRate"},
      {"MainlandEnergyDesc", 8, "id", "initEnergy_2_value"},
      {"MainlandSpawnDesc", 57, "mainlandId", "suitIds_5_ids_4_3"},
      {"MainlandSpawnPosDesc", 4, "posId", "facing"},
      {"MainlandStrategeDesc", 7, "strategeId", "monster_5_CheckReward"},
      {"MainlandSpawnGroupDesc", 53, "groupId", "facing_8_7"},
      {"MainlandStageDesc", 51, "mainlandId", "facing_8_7"},
      {"MainlandAssistDesc", 31, "id", "monster_3_aiGroupID"},
      {"MainlandLineposDesc", 15, "id", "randOffsetZ"},
      {"CampaignMapDesc", 3, "id", "factionalAdv"},
      {"MainlandTDDesc", 24, "mainlandId", "spawnPosZ_5_4"},
      {"MainlandTDSpawnDesc", 23, "spawnIdId", "monsterPropId_5_4"},
      {"TDBattleDesc", 16, "mainlandId", "rndZ"},
      {"HangupMainlandDesc", 15, "manlandId", "remoteHp"},
      {"HangupBattetyDesc", 13, "mainlandProgress", "posZ_4_3"},
      {"NewBossChapterDesc", 34, "season", "eliteHero_8_7"},
      {"NewBossMainlandDesc", 134, "season", "mainlandinfo_3_prop_32_31"},
      {"BossCommonParamDesc", 20, "mainLandType", "addDropPro_1_Id"},
      {"BossWeeklyRewardsDesc", 10, "id", "exDropId"},
      {"ArenaExplorationDailyRuleDesc", 42, "seasonNum", "addPropValue_8_7"},
      {"EliteMainlandCommDesc", 14, "mainlandId", "StarCondition_1_value"},
      {"EliteMainlandStarRewardDesc", 8, "mainlandId", "StarMainlandReward_1_count"},
      {"EliteMainlandRaidAddRateDesc", 6, "rankId", "openDaysLimit"},
      {"EliteChapterCommDesc", 4, "chapterId", "itemId"},
      {"EliteChapterShowDesc", 2, "chapterId", "openMainlineId"},
      {"BattleSummonFirstHero", 6, "firstHeroId", "posZ"},
      {"CampaignEmployeeDesc", 5, "id", "propId"},
      {"HundredTowerIssueDesc", 9, "issueId", "RankId"},
      {"HundredTowerIssueRewardDesc", 6, "issueId", "mailContent"},
      {"HundredTowerChapterDesc", 30, "issueId", "showScore"},
      {"HundredTowerLayerDesc", 45, "id", "BuffLib4_3_4_3"},
      {"HundredTowerBuffLibDesc", 15, "groupId", "HTAddBuff_1_param"},
      {"HundredTowerEventDesc", 9, "eventId", "exDropId"},
      {"HundredTowerEventLibDesc", 17, "libId", "eventId"},
      {"MainCityBaseDesc", 29, "Id", "rewardRate"},
      {"MainCityInstituteDesc", 17, "groupId", "otherConditionValue2"},
      {"MainCityInstituteSkillDesc", 22, "skillId", "livenessRewardValue"},
      {"MainCityInstituteLevelDesc", 9, "groupId", "addInstituteProp_2_val"},
      {"CommParamDesc", 4, "ID", "itemDescId"},
      {"ABTestRuleDesc", 8, "bitId", "param6"},
      {"UnionProfessionTreeNodeDesc", 5, "nodeId", "maxLevel"},
      {"UnionProfessionTreeNodeLevelDesc", 14, "nodeId", "cost_1_value"},
      {"UnionCommanderTreeNodeDesc", 7, "commanderId", "propId"},
      {"UnionCommanderTreeNodeLevelDesc", 18, "nodeId", "condition_2_addvalue"},
      {"UnionHuntBossLoopDesc", 90, "loopIndex", "addBuffId"},
  });
}

TEST_F(WorldTablesTest, StageColumnsReachTheirMembers) {
  LoadColumnNumbers("MainlandDesc");
  const auto& stage = MainlandDescMgr::Instance().Require(2);

  EXPECT_EQ(stage.timeLimit, 8);
  // The drop IDs lie two columns apart, with a column of another member between two slots, whereas
  // addBuffIdB further down fills four columns in a row.
  EXPECT_THAT(stage.hangupDropID, ElementsAre(25, 27, 29));
  EXPECT_EQ(stage.passConditionType, 65);
  EXPECT_EQ(stage.scriptId, 89);
  EXPECT_THAT(stage.addBuffIdB, ElementsAre(100, 101, 102, 103));
  EXPECT_EQ(stage.propRuleId, 118);
}

TEST_F(WorldTablesTest, MonstersAreStoredSlotBySlot) {
  LoadColumnNumbers("MainlandSpawnDesc");
  const auto& lineUp = MainlandSpawnDescMgr::Instance().Require(2);
  // One slot covers four columns, so the next monster_id lies four further on: 2, 6, 10 and so
  // forth up to 22. An array stored whole would give 2, 3, 4 instead.
  EXPECT_THAT(lineUp.monster_id, ElementsAre(2, 6, 10, 14, 18, 22));
  EXPECT_THAT(lineUp.treasureStar, ElementsAre(29, 31, 33));
  // Six suits of four ids fill columns 34 to 57, the end of the table. The last suit therefore
  // starts at 34 + 5 * 4 = 54.
  EXPECT_THAT(lineUp.suitIds[5].ids, ElementsAre(54, 55, 56, 57));

  LoadColumnNumbers("MainlandSpawnGroupDesc");
  // Eight slots of six columns each: posZ comes at 10 + 6 * slot, which ends at 52, and the last
  // facing follows at 53.
  EXPECT_THAT(MainlandSpawnGroupDescMgr::Instance().Require(2, 2).posZ, ElementsAre(10, 16, 22, 28, 34, 40, 46, 52));

  LoadColumnNumbers("HangupBattetyDesc");
  // Here a slot has three columns, and posZ follows posX directly, ending at column 13.
  EXPECT_THAT(HangupBattetyDescMgr::Instance().Require(2).posX, ElementsAre(3, 6, 9, 12));
}

TEST_F(WorldTablesTest, ItemTableListsRowsOfAKeyOnlyLoadUnread) {
  auto& chapters = EliteChapterShowDescMgr::Instance();
  // The switch must be set before InitBin, since it decides how much of each row that load reads.
  chapters.SetReadKeyOnlyInit(true);
  ASSERT_TRUE(chapters.InitBin("chapters", TableFile(chapters, "chapterId\topenMainlineId\n4\t1004\n")));

  const auto pending = chapters.ItemTable().at(4);
  EXPECT_EQ(pending->openMainlineId, 0);
  // GetConfig completes the pending row in place and returns the same pointer, so the value
  // appears through the pointer taken earlier.
  EXPECT_EQ(chapters.GetConfig(4), pending);
  EXPECT_EQ(pending->openMainlineId, 1004);

  // Unlike the hero tables, which read a pending row before they list it.
  auto& heroes = HeroDescMgr::Instance();
  heroes.SetReadKeyOnlyInit(true);
  ASSERT_TRUE(heroes.InitBin("heroes", TableFile(heroes, "id\tprofType\n7\t3\n")));
  // No GetConfig comes first here: the value must already be present when ItemTable hands out the
  // row.
  EXPECT_EQ(heroes.ItemTable().at(7)->profType, 3);
}

TEST_F(WorldTablesTest, TowerDefenceArraysAreStoredWhole) {
  LoadColumnNumbers("MainlandTDDesc");
  // The five X values are neighbours and the five Z values follow at 20 to 24. Stored slot by
  // slot, X would come at every second column.
  EXPECT_THAT(MainlandTDDescMgr::Instance().Require(2).spawnPosX, ElementsAre(15, 16, 17, 18, 19));
}

TEST_F(WorldTablesTest, UsedSlotsStayInsideTheArrays) {
  // The outer parentheses keep the preprocessor from splitting the macro argument at the commas
  // inside the braces. Slot three holds 9 but lies beyond num, so it is left out.
  EXPECT_THAT((MainlandSpawnGroupDesc{.num = 2, .monsterId = {7, 8, 9}}.UsedMonsterIds()), ElementsAre(7, 8));
  // The count comes from the row and may exceed the array or be negative. It is held between 0 and
  // the eight slots, so 9 gives 8 and -1 gives an empty result.
  EXPECT_EQ(MainlandSpawnGroupDesc{.num = 9}.UsedMonsterIds().size(), 8u);
  EXPECT_EQ(MainlandStageDesc{.num = -1}.UsedMonsterIds().size(), 0u);
}

TEST_F(WorldTablesTest, EnergyRowsOfOneStageKeepTheirFileOrder) {
  auto& energy = MainlandEnergyDescMgr::Instance();
  ASSERT_TRUE(LoadRows(energy, "id\ttype\n7\t2\n3\t1\n7\t1\n"));

  std::vector<int32_t> types;
  // The row with type 2 comes first in the file and must stay first. Sorting by type would give 1,
  // 2, and the row of id 3 between them belongs to another group.
  for (const auto& row : *energy.GetGroup(7)) types.push_back(row->type);
  EXPECT_THAT(types, ElementsAre(2, 1));
}

TEST_F(WorldTablesTest, WeeklyDamageHasSixtyFourBits) {
  auto& rewards = BossWeeklyRewardsDescMgr::Instance();
  ASSERT_TRUE(LoadRows(rewards, "id\tindex\tdamageHp\n1\t2\t5000000000\n"));
  // Five thousand million exceeds 4294967295, the largest value of 32 bits, so a narrower member
  // or column would change it.
  EXPECT_EQ(rewards.Require(1, 2).damageHp, 5'000'000'000);
}

TEST_F(WorldTablesTest, CommonParametersHaveNoDefaults) {
  ASSERT_TRUE(LoadRows(CommParamDescMgr::Instance(), "ID\tint_val\n213\t16\n"));
  EXPECT_EQ(RequireCommParam(CommParamId::SuperEvolveMinStar), 16);
  // The table holds a single row, with ID 213. A parameter without a row throws, so callers never
  // go on with a made-up zero.
  EXPECT_THROW(RequireCommParam(CommParamId::TimeTravelerTreeRate), Error);
}

}  // namespace
}  // namespace Brask
