// The seven-day event.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// The reward for a number of completions.
struct ActivityNew7DaysRewardDesc {
  using Reward = GoodsAmount;

  int32_t actId = 0;
  int32_t id = 0;
  // Data rather than key: rows are told apart by actId and id, and the table type does not stop
  // two of them from asking for the same number.
  int32_t completeNum = 0;
  std::array<Reward, 4> reward{};

  BRASK_ROW(ActivityNew7DaysRewardDesc, actId, id, completeNum, reward)
};

using ActivityNew7DaysRewardDescMgr =
    KeyedTable<ActivityNew7DaysRewardDesc, &ActivityNew7DaysRewardDesc::actId, &ActivityNew7DaysRewardDesc::id>;

// A task of the event.
struct ActivityNew7DaysTaskDesc {
  int32_t actId = 0;
  int32_t id = 0;
  // Despite its name it does not key the row; id does. taskIndex and taskid may repeat within an
  // event without a clash of keys.
  int32_t taskIndex = 0;
  int32_t showItem = 0;
  int32_t addnum = 0;
  int32_t taskid = 0;
  int32_t linkFunction = 0;

  BRASK_ROW(ActivityNew7DaysTaskDesc, actId, id, taskIndex, showItem, addnum, taskid, linkFunction)
};

using ActivityNew7DaysTaskDescMgr =
    KeyedTable<ActivityNew7DaysTaskDesc, &ActivityNew7DaysTaskDesc::actId, &ActivityNew7DaysTaskDesc::id>;

}  // namespace Brask
