/*
 * Checks the equipment, artifact, treasure and honour wall tables: the declared columns, the
 * member each column reaches, and the order of unsigned keys. Apart from the last test, which
 * writes its own rows, the data is generated so that a cell holds its column number counted from
 * 1. A wrong number in a result therefore names the column that was read by mistake. The tables
 * are singletons and are emptied after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/equip/artifact_desc.h"
#include "config/equip/dungeon_relic_desc.h"
#include "config/equip/equipment_desc.h"
#include "config/equip/honor_wall_desc.h"
#include "config/equip/treasure_desc.h"
#include "config/equip/treasure_star_desc.h"
#include "tests/support/config/table_rows.h"
#include "tests/support/config/table_shape.h"

namespace Brask {
namespace {

using testing::ElementsAre;

class EquipTablesTest : public testing::Test {
 protected:
  void TearDown() override { ResetTables(); }
};

TEST_F(EquipTablesTest, FilesHaveTheirColumns) {
  // Only the number of columns and the two end titles are compared here. Arrays whose columns are
  // mixed with others need the tests below, since a swap in the middle changes neither.
  ExpectColumns({
      {"EquipmentDesc", 93, "equipmentId", "upNeedGoldRate"},
      {"EquipRandPropDesc", 16, "rndPropGroup", "RandomGrowthMax"},
      {"EquipmentBlackBaseDesc", 58, "equipmentId", "blackAddProp_2_GrowVal"},
      {"EquipSuitDesc", 37, "suitID", "blacksuitSpellId_2_1"},
      {"EquipmentIntensifyDesc", 6, "intensifyCode", "propOpType"},
      {"EquipmentUpStarDesc", 15, "upStarCode", "otherGoodsNum_3_2"},
      {"EquipmentPropMakeDesc", 33, "Id", "Count"},
      {"EquipEnchantSuitDesc", 12, "suitID", "suitSpellId_2_1"},
      {"EquipmentSuitRandDesc", 7, "suitID", "suitLv"},
      {"EquipmentDropDesc", 47, "dropId", "equipmentPos_5_descId"},
      {"EquipmentItemDropDesc", 23, "Id", "Count"},
      {"TreasureDesc", 30, "treasureId", "decomposeGoods_1_value"},
      {"TreasureEvolutionDesc", 49, "evolutionCode", "addPropInBattle_2_Value"},
      {"TreasureGemstoneDesc", 41, "id", "addPropInBattle_1_Value"},
      {"TreasureStarProp", 11, "starCode", "commTreasureId"},
      {"TreasureStarLevelPropDesc", 8, "quality", "growth_11_5"},
      {"TreasureTiesDesc", 13, "tiesId", "power"},
      {"ArtifactPropDesc", 28, "artifactId", "upUseValue_3_2"},
      {"DungeonRelicEffectDesc", 31, "reclicType", "propValue_4_3"},
      {"HonorWallHonorDesc", 91, "honorID", "SpecialMainlandExtraRate"},
      {"HonorWallUpLvDesc", 12, "level", "race3hp"},
      {"HonorWallGridDesc", 5, "id", "unlockItemId"},
      {"HonorWallTaskLinkDesc", 2, "id", "taskID"},
      {"GmHeroEquipPropDesc", 56, "heroDescId", "equipVerId"},
      {"HeroEquipPropEnhance", 11, "heroId", "rate_5_4"},
      {"HeroRecommendDesc", 11, "heroId", "suitIds_5_4"},
      {"ItemAddPropDesc", 19, "mainlandType", "addBuffLevel_4_3"},
  });
}

TEST_F(EquipTablesTest, EquipmentColumnsReachTheirMembers) {
  LoadColumnNumbers("EquipmentDesc");
  // The key is 2 for the second generated row; the cells after the key are the same in both rows.
  const auto& equipment = EquipmentDescMgr::Instance().Require(2);

  EXPECT_EQ(equipment.suitId, 13);
  EXPECT_EQ(equipment.rndPropGroup, 54);
  // The slots lie three columns apart, because the columns of each decomposed item stand together
  // and the array takes one from each.
  EXPECT_THAT(equipment.decomposeAddGoodsId, ElementsAre(65, 68, 71));
  EXPECT_EQ(equipment.transferCostGoods[1].Num, 79);
}

TEST_F(EquipTablesTest, PropertyPairsAlternate) {
  LoadColumnNumbers("ArtifactPropDesc");
  // Types and values take turns, so one array gets every second column. Read as one block it would
  // hold 15, 16, 17.
  EXPECT_THAT(ArtifactPropDescMgr::Instance().Require(2, 2).propValue, ElementsAre(15, 17, 19));

  LoadColumnNumbers("DungeonRelicEffectDesc");
  // The four types end at column 30, and column 31, the last, is propValue_4_3, the value that
  // goes with the fourth type.
  EXPECT_THAT(DungeonRelicEffectDescMgr::Instance().Require(2, 2).propType, ElementsAre(24, 26, 28, 30));
}

TEST_F(EquipTablesTest, GemstoneElementsHoldArrays) {
  LoadColumnNumbers("TreasureGemstoneDesc");
  // Each element of this array has an array of its own, so a column must find both the element and
  // the slot inside it.
  const auto& inBattle = TreasureGemstoneDescMgr::Instance().Require(2).addPropInBattle[0];

  EXPECT_EQ(inBattle.specialBuffId, 21);
  EXPECT_THAT(inBattle.heroType, ElementsAre(26, 27));
}

TEST_F(EquipTablesTest, TreasureGrowthEndsAfterSixStars) {
  LoadColumnNumbers("TreasureStarLevelPropDesc");
  // The titles announce eleven slots, but the table ends with growth_11_5. Two keys and six growth
  // columns make the 8 columns, so slots 0 to 5 hold 3 to 8 and the other five stay 0.
  EXPECT_THAT(TreasureStarLevelPropDescMgr::Instance().Require(2, 2).growth,
              ElementsAre(3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0));
}

TEST_F(EquipTablesTest, HonourIdsAreUnsigned) {
  auto& honours = HonorWallHonorDescMgr::Instance();
  // 4294967295 is the largest unsigned 32-bit number and comes first in the text, so the order
  // checked next is made by the table.
  ASSERT_TRUE(LoadRows(honours, "honorID\taddShowPower\n4294967295\t70\n5\t30\n"));

  // As a signed number the large id would be -1 and sort before 5.
  EXPECT_THAT(honours.ItemTable(), ElementsAre(testing::Key(5u), testing::Key(4294967295u)));
  // A caller that holds the id as -1 reaches the same row once it is converted to unsigned.
  EXPECT_EQ(honours.Require(static_cast<uint32_t>(-1)).addShowPower, 70);
}

}  // namespace
}  // namespace Brask
