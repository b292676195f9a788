// The battlefield goods event.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// A campaign stage of the event.
struct ActivityNewBattleFieldGoodsMainlandDesc {
  // Forms the key together with mainlandId. The other tables of this event call the same half of
  // their key actId.
  int32_t id = 0;  // The activity.
  // Being only half of the key, one stage can have a row in several activities, each with its own
  // drops and unlock rule.
  int32_t mainlandId = 0;
  int32_t isClueMainland = 0;
  int32_t unlockMainLandId = 0;  // The stage that unlocks this one.
  int32_t firstRewardId = 0;     // For the first clear.
  int32_t dropId = 0;

  // The members are named again because the struct alone cannot list them. A new column has to be
  // entered in both places.
  BRASK_ROW(ActivityNewBattleFieldGoodsMainlandDesc, id, mainlandId, isClueMainland, unlockMainLandId, firstRewardId,
            dropId)
};

using ActivityNewBattleFieldGoodsMainlandDescMgr =
    KeyedTable<ActivityNewBattleFieldGoodsMainlandDesc, &ActivityNewBattleFieldGoodsMainlandDesc::id,
               &ActivityNewBattleFieldGoodsMainlandDesc::mainlandId>;

// A task of the event.
struct ActivityNewBattleFieldGoodsTaskDesc {
  int32_t actId = 0;
  // Unique only within one actId, so the numbering can start again for each activity.
  int32_t index = 0;
  int32_t type = 0;
  // Outside the key, so the same task can stand under several indexes or activities.
  int32_t taskid = 0;

  BRASK_ROW(ActivityNewBattleFieldGoodsTaskDesc, actId, index, type, taskid)
};

using ActivityNewBattleFieldGoodsTaskDescMgr =
    KeyedTable<ActivityNewBattleFieldGoodsTaskDesc, &ActivityNewBattleFieldGoodsTaskDesc::actId,
               &ActivityNewBattleFieldGoodsTaskDesc::index>;

// An entry of the event's lottery.
struct ActivityNewBattleFieldGoodsLotteryDesc {
  using Reward = GoodsAmount;

  int32_t actId = 0;
  // Identifies the entry together with actId; rounds and groupId are not in the key, so entries of
  // different rounds or groups still need different indexes.
  int32_t index = 0;
  int32_t bigReward = 0;
  int32_t timelimit = 0;
  int32_t rounds = 0;
  int32_t groupId = 0;
  int32_t groupNum = 0;
  int32_t oneGroupWeights = 0;
  // The braces give both slots a default GoodsAmount, so a row with one reward still has a second,
  // default element.
  std::array<Reward, 2> reward{};

  BRASK_ROW(ActivityNewBattleFieldGoodsLotteryDesc, actId, index, bigReward, timelimit, rounds, groupId, groupNum,
            oneGroupWeights, reward)
};

using ActivityNewBattleFieldGoodsLotteryDescMgr =
    KeyedTable<ActivityNewBattleFieldGoodsLotteryDesc, &ActivityNewBattleFieldGoodsLotteryDesc::actId,
               &ActivityNewBattleFieldGoodsLotteryDesc::index>;

// A reward entry of the event's lottery.
struct ActivityNewBattleFieldLotteryRewardDesc {
  using Reward = GoodsAmount;

  int32_t actId = 0;
  int32_t index = 0;
  int32_t isRepeatedRewards = 0;
  int32_t groupNum = 0;
  int32_t oneGroupWeights = 0;
  // Four slots, against two in the lottery entry. The two arrays are different types, so code for
  // one does not accept the other.
  std::array<Reward, 4> reward{};

  // This row has no groupId column, only groupNum and the weights, so it cannot be matched to a
  // lottery entry by group id.
  BRASK_ROW(ActivityNewBattleFieldLotteryRewardDesc, actId, index, isRepeatedRewards, groupNum, oneGroupWeights, reward)
};

using ActivityNewBattleFieldLotteryRewardDescMgr =
    KeyedTable<ActivityNewBattleFieldLotteryRewardDesc, &ActivityNewBattleFieldLotteryRewardDesc::actId,
               &ActivityNewBattleFieldLotteryRewardDesc::index>;

}  // namespace Brask
