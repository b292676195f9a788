// Events that offer shop goods.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// Goods on a layer of the giant tower.
struct ActivityNewGiantTowerDesc {
  int32_t activityId = 0;
  int32_t index = 0;
  int32_t layer = 0;
  int32_t shopGoodsIndex = 0;
  int32_t layerUnlockNum = 0;

  BRASK_ROW(ActivityNewGiantTowerDesc, activityId, index, layer, shopGoodsIndex, layerUnlockNum)
};

using ActivityNewGiantTowerDescMgr =
    KeyedTable<ActivityNewGiantTowerDesc, &ActivityNewGiantTowerDesc::activityId, &ActivityNewGiantTowerDesc::index>;

// A goods slot of the coined-money shop.
struct ActivityNewCoinedMoneyDesc {
  int32_t activityId = 0;
  int32_t shopGoodsIndex = 0;
  std::array<int32_t, 16> price{};
  std::array<int32_t, 16> refreshShowTimes{};

  BRASK_ROW(ActivityNewCoinedMoneyDesc, activityId, shopGoodsIndex, price, refreshShowTimes)
};

using ActivityNewCoinedMoneyDescMgr = KeyedTable<ActivityNewCoinedMoneyDesc, &ActivityNewCoinedMoneyDesc::activityId,
                                                 &ActivityNewCoinedMoneyDesc::shopGoodsIndex>;

}  // namespace Brask
