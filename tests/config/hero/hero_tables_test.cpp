/*
 * Loads hero-related tables through shared helpers and compares what arrives with expected layouts
 * and member values. One test compares column counts and end titles for a list of tables. The
 * others fill a table with its own column numbers, fetch a row from the manager singleton by key
 * and expect one-based column positions in the checked members, so a shifted or swapped column
 * shows up as a wrong number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/hero/hero_atlas_desc.h"
#include "config/hero/hero_awaken_desc.h"
#include "config/hero/hero_desc.h"
#include "config/hero/hero_military_desc.h"
#include "config/hero/hero_talent_desc.h"
#include "tests/support/config/table_rows.h"
#include "tests/support/config/table_shape.h"

namespace Brask {
namespace {

using testing::ElementsAre;

class HeroTablesTest : public testing::Test {
 protected:
  // The managers are singletons reached through Instance(), so rows loaded by one test would
  // otherwise still be there for the next.
  void TearDown() override { ResetTables(); }
};

TEST_F(HeroTablesTest, FilesHaveTheirColumns) {
  // An entry gives the table, its number of columns and its first and last title. The trailing
  // numbers of a title such as costGoodsNum_4_3 are the array's length and the slot, counted from
  // zero.
  ExpectColumns({
      {"HeroDesc", 142, "id", "canMilitary"},
      {"HeroShowDesc", 3, "id", "logicHeight"},
      {"HeroSkinDesc", 7, "id", "getItem_0_Value"},
      {"HeroSkinPropDesc", 8, "id", "Prop_2_Value"},
      {"HeroUpLv", 6, "lv", "provingAddPropValue"},
      {"HeroUpSuperLevelDesc", 5, "group", "superFechen"},
      {"HeroStarProp", 14, "id", "nextStar"},
      {"HeroStarLevelPropDesc", 26, "heroType", "atkLevelParam"},
      {"HeroStarTalent", 35, "heroID", "talentEffectEx_1_param2"},
      {"HeroTalentStepsProp", 46, "id", "costGoodsNum_4_3"},
      {"HeroTalentResonance", 12, "resonanceKey", "addPropNum_4_3"},
      {"HeroSuperTalentDesc", 33, "heroID", "starTalentCost_3_Value"},
      {"HeroAwakenSysWakeupDesc", 22, "descId", "costNum"},
      {"HeroAwakenSysPotentialDesc", 61, "heroID", "subraceType"},
      {"HeroMilitaryLevelBasePropDesc", 25, "militaryLv", "growth_23_22"},
      {"HeroMilitaryLevelPropDesc", 25, "heroType", "growth_23_22"},
      {"HeroMilitarySysUpLevelDesc", 22, "descId", "costNum"},
      {"HeroMilitarySysContinueDesc", 75, "heroID", "addPropInBattle_1_Value"},
      {"HeroRenownPropDesc", 19, "key", "CostGoodsNum_3_2"},
      {"HeroSubraceDesc", 6, "heroId", "subrace_2_1"},
      {"HeroSuperEvolvePropDesc", 8, "group", "growth_6_5"},
      {"ProfessionPropDesc", 8, "type", "addProp_1_value"},
      {"HeroFetterDesc", 10, "FetterGroupID", "AwardSpellLevel"},
      {"HeroFetterPropAward", 7, "propAwardID", "addPropNum_3_2"},
      {"HeroAtlasGroupDesc", 15, "groupID", "addPropNum_3_2"},
      {"HeroAtlasGroupUpLvDesc", 9, "groupId", "CostGoodsNum_3_1"},
      {"CommanderDesc", 48, "id", "sssTag"},
      {"CommanderHeroCardDesc", 30, "cardId", "effect_7_param2"},
      {"CommanderPropDesc", 10, "commanderId", "addProps_3_value"},
      {"CommanderUpStarDesc", 10, "lvCode", "cost_1_value"},
      {"CommanderRefineDesc", 13, "LockNum", "cost_3_value"},
      {"CommanderRefineGroupDesc", 9, "poolId", "refine_4_weight"},
  });
}

TEST_F(HeroTablesTest, HeroColumnsReachTheirMembers) {
  LoadColumnNumbers("HeroDesc");
  const HeroDesc& hero = HeroDescMgr::Instance().Require(2);

  EXPECT_EQ(hero.profType, 6);
  EXPECT_EQ(hero.modelRadius, 15);
  EXPECT_EQ(hero.commSpellID, 26);
  EXPECT_EQ(hero.baseHP, 36);
  EXPECT_EQ(hero.growthPhyDef, 41);
  EXPECT_EQ(hero.DmgConvRate, 71);
  EXPECT_EQ(hero.resolve[1].value, 79);
  EXPECT_THAT(hero.fitCommanderType, ElementsAre(87, 88, 89, 90));
  EXPECT_EQ(hero.energyType, 131);
}

TEST_F(HeroTablesTest, PairedArraysAlternate) {
  LoadColumnNumbers("HeroTalentStepsProp");
  const auto& step = HeroTalentStepsPropMgr::Instance().Require(2);

  // Slots of paired arrays alternate in the file, so one array takes every second column. Goods
  // IDs at 39, 41, 43 and 45 leave 40, 42, 44 and 46 to the goods numbers, and 46 is the table's
  // last column.
  EXPECT_THAT(step.addPropNum, ElementsAre(25, 27, 29, 31, 33, 35, 37));
  EXPECT_THAT(step.costGoodsID, ElementsAre(39, 41, 43, 45));
}

TEST_F(HeroTablesTest, MembersWithoutAColumnStayZero) {
  LoadColumnNumbers("HeroAwakenSysPotentialDesc");
  const auto& effects = HeroAwakenSysPotentialDescMgr::Instance().Require(2, 2).potentialEffectEx;
  EXPECT_EQ(effects[0].param5, 50);
  // The first effect reaches param5 at column 50 and the third starts at 56, so the second has no
  // column left for its own param5.
  EXPECT_EQ(effects[1].param5, 0);
  EXPECT_EQ(effects[2].type, 56);
  EXPECT_EQ(effects[2].param5, 0);

  LoadColumnNumbers("HeroAtlasGroupUpLvDesc");
  // The file ends with CostGoodsNum_3_1 at column 9, so the third slot of the array keeps its
  // initial zero.
  EXPECT_THAT(HeroAtlasGroupUpLvDescMgr::Instance().Require(2, 2).CostGoodsId, ElementsAre(5, 8, 0));
}

TEST_F(HeroTablesTest, ContinuationsAreKeyedByTheFirstAndThirdColumn) {
  LoadColumnNumbers("HeroMilitarySysContinueDesc");
  // Column 2, mappingHeroID, lies between the two keys and takes no part in the lookup.
  const auto& continuation = HeroMilitarySysContinueDescMgr::Instance().Require(1, 3);

  EXPECT_EQ(continuation.mappingHeroID, 2);
  EXPECT_THAT(continuation.addPropInBattle[1].prof, ElementsAre(68, 69, 70, 71));
}

}  // namespace
}  // namespace Brask
