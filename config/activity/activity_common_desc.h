// Settings that belong to no single event.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"
#include "config/table/list_table.h"

namespace Brask {

// The activity behind an entry of the welfare list.
struct WelfareActivityDesc {
  int32_t id = 0;
  int32_t activityId = 0;

  BRASK_ROW(WelfareActivityDesc, id, activityId)
};

using WelfareActivityDescMgr = KeyedTable<WelfareActivityDesc, &WelfareActivityDesc::id>;

// The tickets of the mini games.
struct MiniGamesConfigDefDesc {
  int32_t ticketId = 0;
  int32_t timesDescId = 0;
  int32_t maxBuyTicketCount = 0;

  BRASK_ROW(MiniGamesConfigDefDesc, ticketId, timesDescId, maxBuyTicketCount)
};

using MiniGamesConfigDefDescMgr = ListTable<MiniGamesConfigDefDesc>;

// What the events charge.
struct ActivityNewTypeCostDesc {
  using Cost = GoodsAmount;

  int32_t type = 0;
  int32_t index = 0;
  std::array<Cost, 2> cost{};

  BRASK_ROW(ActivityNewTypeCostDesc, type, index, cost)
};

using ActivityNewTypeCostDescMgr =
    KeyedTable<ActivityNewTypeCostDesc, &ActivityNewTypeCostDesc::type, &ActivityNewTypeCostDesc::index>;

}  // namespace Brask
