// Payments. A text `itemId` identifies an item of the store.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// An adaptive payment rule.
struct PayAdaptiveDesc {
  int32_t adapType = 0;
  int32_t clientTrigger = 0;
  int32_t payCD = 0;  // The cool-down.
  int32_t vipLevelLimit = 0;

  BRASK_ROW(PayAdaptiveDesc, adapType, clientTrigger, payCD, vipLevelLimit)
};

using PayAdaptiveDescMgr = KeyedTable<PayAdaptiveDesc, &PayAdaptiveDesc::adapType>;

// One store item of a payment group.
struct PayGroupDesc {
  int32_t id = 0;
  std::string itemId;

  BRASK_ROW(PayGroupDesc, id, itemId)
};

using PayGroupDescMgr = KeyedTable<PayGroupDesc, &PayGroupDesc::id, &PayGroupDesc::itemId>;

// The goods at one position of an item group.
struct PayItemGroupDesc {
  int32_t groupId = 0;
  int32_t seq = 0;
  int32_t payItemGroup_type = 0;
  int32_t payItemGroup_id = 0;
  int32_t payItemGroup_value = 0;

  BRASK_ROW(PayItemGroupDesc, groupId, seq, payItemGroup_type, payItemGroup_id, payItemGroup_value)
};

using PayItemGroupDescMgr = KeyedTable<PayItemGroupDesc, &PayItemGroupDesc::groupId, &PayItemGroupDesc::seq>;

// When a store item is shown, and how its stock falls.
struct PayItemStockCfgDesc {
  struct ItemStockReduce {
    int32_t count = 0;
    int32_t randMin = 0;
    int32_t randMax = 0;

    BRASK_COLUMNS(count, randMin, randMax)
  };

  std::string itemId;
  std::string showStartTime;
  std::string showEndTime;
  int32_t showStartTimeInt = 0;
  int32_t showEndTimeInt = 0;
  int32_t initStock = 0;
  std::array<ItemStockReduce, 5> itemStockReduce{};

  BRASK_ROW(PayItemStockCfgDesc, itemId, showStartTime, showEndTime, showStartTimeInt, showEndTimeInt, initStock,
            itemStockReduce)
};

using PayItemStockCfgDescMgr = KeyedTable<PayItemStockCfgDesc, &PayItemStockCfgDesc::itemId>;

// The goods that a player can select in one cell of an offer.
struct PayPlayerSelectItemDesc {
  int32_t id = 0;  // The offer.
  int32_t grid = 0;
  int32_t groupId = 0;

  BRASK_ROW(PayPlayerSelectItemDesc, id, grid, groupId)
};

using PayPlayerSelectItemDescMgr =
    KeyedTable<PayPlayerSelectItemDesc, &PayPlayerSelectItemDesc::id, &PayPlayerSelectItemDesc::grid>;

}  // namespace Brask
