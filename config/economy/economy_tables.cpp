// Only the scripts load and read these tables.
#include "config/catalogue.h"
#include "config/economy/ab_test_config_rule_desc.h"
#include "config/economy/gift_bag_desc.h"
#include "config/economy/payment_desc.h"
#include "config/economy/shop_desc.h"

namespace Brask {

// Each call passes Add a table type declared in one of the headers above, so a new economy table
// needs both its include and a line here. The type alone selects the table.
void TableCatalogue::AddEconomyTables() {
  Add<GiftBagSystemDescMgr>();
  Add<GiftBagSystemRandStoreDescMgr>();
  Add<ShopMallDescMgr>();
  Add<MonthlyCardDescMgr>();
  Add<MoviePathDescMgr>();
  Add<ABTestConfigRuleDescMgr>();
  Add<PayAdaptiveDescMgr>();
  Add<PayGroupDescMgr>();
  Add<PayItemGroupDescMgr>();
  Add<PayItemStockCfgDescMgr>();
  Add<PayPlayerSelectItemDescMgr>();
}

}  // namespace Brask
