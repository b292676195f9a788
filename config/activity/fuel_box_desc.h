// The fuel box event.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// A task of the event.
struct ActivityNewFuelBoxTaskDesc {
  // The key is actId followed by id, so an id need only be unique within its event: tasks (1, 5)
  // and (2, 5) are separate rows.
  int32_t actId = 0;
  int32_t id = 0;
  int32_t showItem = 0;
  // Plain data, separate from the id that keys the row. A search by taskid cannot use the table's
  // key.
  int32_t taskid = 0;
  int32_t actDay = 0;  // The day of the activity.

  BRASK_ROW(ActivityNewFuelBoxTaskDesc, actId, id, showItem, taskid, actDay)
};

using ActivityNewFuelBoxTaskDescMgr =
    KeyedTable<ActivityNewFuelBoxTaskDesc, &ActivityNewFuelBoxTaskDesc::actId, &ActivityNewFuelBoxTaskDesc::id>;

// A prize of the event's lottery.
struct ActivityNewFuelBoxLotteryDesc {
  using Reward = GoodsAmount;

  int32_t actId = 0;
  int32_t index = 0;
  int32_t isSpecialReward = 0;
  int32_t weights = 0;
  // Four fixed slots with no count beside them, so the row does not say how many are in use.
  std::array<Reward, 4> reward{};

  BRASK_ROW(ActivityNewFuelBoxLotteryDesc, actId, index, isSpecialReward, weights, reward)
};

using ActivityNewFuelBoxLotteryDescMgr =
    KeyedTable<ActivityNewFuelBoxLotteryDesc, &ActivityNewFuelBoxLotteryDesc::actId,
               &ActivityNewFuelBoxLotteryDesc::index>;

// The reward for a score.
struct ActivityNewFuelBoxRewardDesc {
  using Reward = GoodsAmount;

  int32_t actId = 0;
  int32_t id = 0;
  // Not part of the key, so the table type does not keep two rows of an event from naming the same
  // score.
  int32_t needScore = 0;
  int32_t LoopScoreStart = 0;
  std::array<Reward, 4> reward{};

  BRASK_ROW(ActivityNewFuelBoxRewardDesc, actId, id, needScore, LoopScoreStart, reward)
};

using ActivityNewFuelBoxRewardDescMgr =
    KeyedTable<ActivityNewFuelBoxRewardDesc, &ActivityNewFuelBoxRewardDesc::actId, &ActivityNewFuelBoxRewardDesc::id>;

}  // namespace Brask
