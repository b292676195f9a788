// The shop mall, monthly cards and movies.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// Where a shop appears in the mall.
struct ShopMallDesc {
  int32_t index = 0;
  int32_t shopId = 0;
  int32_t subTab = 0;
  int32_t pageId = 0;

  BRASK_ROW(ShopMallDesc, index, shopId, subTab, pageId)
};

using ShopMallDescMgr = KeyedTable<ShopMallDesc, &ShopMallDesc::index>;

// The daily rewards of a card type at a VIP level.
struct MonthlyCardDesc {
  using VipCardDailyReward = GoodsAmount;

  int32_t cardType = 0;
  int32_t vipLevel = 0;
  std::array<VipCardDailyReward, 4> vipCardDailyReward{};

  BRASK_ROW(MonthlyCardDesc, cardType, vipLevel, vipCardDailyReward)
};

using MonthlyCardDescMgr = KeyedTable<MonthlyCardDesc, &MonthlyCardDesc::cardType, &MonthlyCardDesc::vipLevel>;

// A movie and the image shown for it.
struct MoviePathDesc {
  int32_t type = 0;
  std::string moviePath;
  std::string movieShowImg;

  BRASK_ROW(MoviePathDesc, type, moviePath, movieShowImg)
};

using MoviePathDescMgr = KeyedTable<MoviePathDesc, &MoviePathDesc::type>;

}  // namespace Brask
