/*
 * Checks the shop, gift bag and payment tables: the declared columns, where array elements and
 * texts end up, and how rows with text keys are found and ordered. Rows are either generated, with
 * the column number in each cell, or written out in the test. The managers are shared singletons,
 * so the fixture empties them after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/economy/ab_test_config_rule_desc.h"
#include "config/economy/gift_bag_desc.h"
#include "config/economy/payment_desc.h"
#include "tests/support/config/table_rows.h"
#include "tests/support/config/table_shape.h"

namespace Brask {
namespace {

class EconomyTablesTest : public testing::Test {
 protected:
  void TearDown() override { ResetTables(); }
};

TEST_F(EconomyTablesTest, DeclarationsMatchTheFiles) {
  // An entry holds the name, the number of columns and the first and last title; the next test
  // looks at columns in between.
  ExpectColumns({
      {"GiftBagSystemDesc", 69, "giftBagType", "reductionRate_Abtest"},
      {"GiftBagSystemRandStoreDesc", 4, "id", "giftBagId"},
      {"ShopMallDesc", 4, "index", "pageId"},
      {"MonthlyCardDesc", 14, "cardType", "vipCardDailyReward_3_value"},
      {"MoviePathDesc", 3, "type", "movieShowImg"},
      {"ABTestConfigRuleDesc", 47, "index", "ReplaceItem_1_newParam1"},
      {"PayAdaptiveDesc", 4, "adapType", "vipLevelLimit"},
      {"PayGroupDesc", 2, "id", "itemId"},
      {"PayItemGroupDesc", 5, "groupId", "payItemGroup_value"},
      {"PayItemStockCfgDesc", 21, "itemId", "itemStockReduce_4_randMax"},
      {"PayPlayerSelectItemDesc", 3, "id", "groupId"},
  });
}

TEST_F(EconomyTablesTest, ElementsAndTextsKeepTheirPlaces) {
  LoadColumnNumbers("GiftBagSystemDesc");
  const auto& bag = GiftBagSystemDescMgr::Instance().Require(2, 2);
  // The column number arrives as text here because the member is a string, while its neighbours
  // are numbers.
  EXPECT_EQ(bag.payItemId, "11");
  EXPECT_EQ(bag.close[1].param1, 28);
  EXPECT_EQ(bag.giveItem[4].count, 44);
  EXPECT_EQ(bag.bdc_product_type, 66);

  LoadColumnNumbers("ABTestConfigRuleDesc");
  const auto& rule = ABTestConfigRuleDescMgr::Instance().Require(2);
  EXPECT_EQ(rule.conditionValues[0], 5);
  // Elements are counted from 0, so index 1 is ReplaceItem_1, whose last column is number 47, the
  // end of the table.
  EXPECT_EQ(rule.replaceItem[1].newType, 43);
}

TEST_F(EconomyTablesTest, StoreItemsAreKeyedByTheirExactText) {
  auto& stock = PayItemStockCfgDescMgr::Instance();
  ASSERT_TRUE(LoadRows(stock, "itemId\tinitStock\nGem\t1\ngem\t2\n\t3\n"));
  EXPECT_EQ(stock.Require("Gem").initStock, 1);
  EXPECT_EQ(stock.Require("gem").initStock, 2);
  EXPECT_EQ(stock.Require("").initStock, 3);
  // Upper and lower case make different keys, and a spelling that is not in the table gives no row
  // instead of the nearest one.
  EXPECT_FALSE(stock.GetConfig("GEM"));

  auto& groups = PayGroupDescMgr::Instance();
  ASSERT_TRUE(LoadRows(groups, "id\titemId\n1\tBag\n1\taxe\n2\taxe\n"));
  // Order ignores case although lookup does not: by character code "Bag" would come before "axe".
  EXPECT_THAT(*groups.GetGroup(1), testing::ElementsAre(testing::Key("axe"), testing::Key("Bag")));
  // Group 1 has this item, but group 2 must not find it.
  EXPECT_FALSE(groups.Has(2, "Bag"));
}

}  // namespace
}  // namespace Brask
