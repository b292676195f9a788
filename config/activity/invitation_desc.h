// The invitation event.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// The reward for a number of completions.
struct ActivityNewInvicateRewardDesc {
  using Reward = GoodsAmount;

  int32_t actId = 0;
  int32_t id = 0;
  int32_t completeNum = 0;
  std::array<Reward, 2> reward{};

  BRASK_ROW(ActivityNewInvicateRewardDesc, actId, id, completeNum, reward)
};

using ActivityNewInvicateRewardDescMgr =
    KeyedTable<ActivityNewInvicateRewardDesc, &ActivityNewInvicateRewardDesc::actId,
               &ActivityNewInvicateRewardDesc::id>;

}  // namespace Brask
