// The bingo board and the bingo pyramid.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// A reward of the bingo board.
struct ActivityNewBingoRewardDesc {
  using BingoReward = GoodsAmount;

  int32_t actId = 0;
  int32_t id = 0;
  int32_t rewardPos = 0;
  int32_t index = 0;
  std::array<int32_t, 6> completeId{};
  int32_t completeNum = 0;
  std::array<BingoReward, 4> bingoReward{};

  BRASK_ROW(ActivityNewBingoRewardDesc, actId, id, rewardPos, index, completeId, completeNum, bingoReward)
};

using ActivityNewBingoRewardDescMgr =
    KeyedTable<ActivityNewBingoRewardDesc, &ActivityNewBingoRewardDesc::actId, &ActivityNewBingoRewardDesc::id>;

// A task and its place on the board.
struct ActivityNewBingoTaskDesc {
  int32_t actId = 0;
  int32_t id = 0;
  int32_t gridCol = 0;
  int32_t gridRow = 0;
  int32_t taskid = 0;
  std::string lockIcon;
  std::string desc;

  BRASK_ROW(ActivityNewBingoTaskDesc, actId, id, gridCol, gridRow, taskid, lockIcon, desc)
};

using ActivityNewBingoTaskDescMgr =
    KeyedTable<ActivityNewBingoTaskDesc, &ActivityNewBingoTaskDesc::actId, &ActivityNewBingoTaskDesc::id>;

// An entry of a pyramid layer's reward pool.
struct ActivityReuseBingoPyramidLayerDesc {
  int32_t layerId = 0;
  int32_t index = 0;
  int32_t weight = 0;
  int32_t isBingo = 0;
  int32_t rewardType = 0;
  int32_t rewardId = 0;
  int32_t rewardCount = 0;

  BRASK_ROW(ActivityReuseBingoPyramidLayerDesc, layerId, index, weight, isBingo, rewardType, rewardId, rewardCount)
};

using ActivityReuseBingoPyramidLayerDescMgr =
    KeyedTable<ActivityReuseBingoPyramidLayerDesc, &ActivityReuseBingoPyramidLayerDesc::layerId,
               &ActivityReuseBingoPyramidLayerDesc::index>;

// One layer of the pyramid in one round.
struct ActivityReuseBingoPyramidRoundDesc {
  int32_t actId = 0;
  int32_t round = 0;
  int32_t layer = 0;
  int32_t layerId = 0;  // The reward pool, in ActivityReuseBingoPyramidLayerDesc.
  int32_t costId = 0;
  int32_t costCount = 0;
  int32_t bingoFloor = 0;

  BRASK_ROW(ActivityReuseBingoPyramidRoundDesc, actId, round, layer, layerId, costId, costCount, bingoFloor)
};

using ActivityReuseBingoPyramidRoundDescMgr =
    KeyedTable<ActivityReuseBingoPyramidRoundDesc, &ActivityReuseBingoPyramidRoundDesc::actId,
               &ActivityReuseBingoPyramidRoundDesc::round, &ActivityReuseBingoPyramidRoundDesc::layer>;

}  // namespace Brask
