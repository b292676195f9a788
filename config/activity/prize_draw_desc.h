// Weighted prize draws that need no table but their entries.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// An entry of the draw that belongs to an item.
struct ItemBindPrizeDrawDesc {
  // The draw is found by item, not by activity: the key is itemId and then index, so the same item
  // has the same entries whichever event hands it out.
  int32_t itemId = 0;
  int32_t index = 0;
  int32_t size = 0;
  int32_t getSize = 0;
  // showProbability is a column of its own and is not derived from weight here. Changing one
  // leaves the other as it was, so a change to the odds concerns both.
  int32_t weight = 0;
  // Type, id and count are single columns, so an entry describes one reward; a prize of two goods
  // does not fit in one row.
  int32_t rewardType = 0;
  int32_t rewardId = 0;
  int32_t rewardCount = 0;
  int32_t isBingo = 0;  // Marks the jackpot.
  int32_t showProbability = 0;

  BRASK_ROW(ItemBindPrizeDrawDesc, itemId, index, size, getSize, weight, rewardType, rewardId, rewardCount, isBingo,
            showProbability)
};

using ItemBindPrizeDrawDescMgr =
    KeyedTable<ItemBindPrizeDrawDesc, &ItemBindPrizeDrawDesc::itemId, &ItemBindPrizeDrawDesc::index>;

// An entry of the Halloween draw.
struct ActivityNewHalloweenRewardDesc {
  // Apart from actId in place of itemId, the columns and their order are those of
  // ItemBindPrizeDrawDesc. The two are still unrelated types, so a column added to one has to be
  // added to the other by hand.
  int32_t actId = 0;
  int32_t index = 0;
  int32_t size = 0;
  int32_t getSize = 0;
  int32_t weight = 0;
  int32_t rewardType = 0;
  int32_t rewardId = 0;
  int32_t rewardCount = 0;
  int32_t isBingo = 0;
  int32_t showProbability = 0;

  BRASK_ROW(ActivityNewHalloweenRewardDesc, actId, index, size, getSize, weight, rewardType, rewardId, rewardCount,
            isBingo, showProbability)
};

using ActivityNewHalloweenRewardDescMgr =
    KeyedTable<ActivityNewHalloweenRewardDesc, &ActivityNewHalloweenRewardDesc::actId,
               &ActivityNewHalloweenRewardDesc::index>;

// An entry of the newcomers' supply draw.
struct ActivityNewSupplyNewerRewardDesc {
  int32_t actId = 0;
  int32_t index = 0;
  // Follows index directly, because this draw has no size or getSize. Code shared with the other
  // two draws cannot rely on those members.
  int32_t weight = 0;
  int32_t rewardType = 0;
  int32_t rewardId = 0;
  int32_t rewardCount = 0;
  int32_t isBingo = 0;
  int32_t showProbability = 0;

  BRASK_ROW(ActivityNewSupplyNewerRewardDesc, actId, index, weight, rewardType, rewardId, rewardCount, isBingo,
            showProbability)
};

using ActivityNewSupplyNewerRewardDescMgr =
    KeyedTable<ActivityNewSupplyNewerRewardDesc, &ActivityNewSupplyNewerRewardDesc::actId,
               &ActivityNewSupplyNewerRewardDesc::index>;

// One position of a stage of the arena star draw.
struct ActivityNewArenaStarDrawRewardDesc {
  using ArenaStarCost = GoodsAmount;
  using ArenaStarReward = GoodsAmount;

  // The key is stage and then pos, with no activity id, so two events cannot hold different rows
  // for the same stage and position.
  int32_t stage = 0;
  int32_t pos = 0;
  int32_t needTimes = 0;
  int32_t weight = 0;
  int32_t rewardAxis_x = 0;
  int32_t rewardAxis_y = 0;
  // An array of one, so the cost is read as arenaStarCost[0]. A position can have one cost but up
  // to four rewards.
  std::array<ArenaStarCost, 1> arenaStarCost{};
  std::array<ArenaStarReward, 4> arenaStarReward{};

  BRASK_ROW(ActivityNewArenaStarDrawRewardDesc, stage, pos, needTimes, weight, rewardAxis_x, rewardAxis_y,
            arenaStarCost, arenaStarReward)
};

using ActivityNewArenaStarDrawRewardDescMgr =
    KeyedTable<ActivityNewArenaStarDrawRewardDesc, &ActivityNewArenaStarDrawRewardDesc::stage,
               &ActivityNewArenaStarDrawRewardDesc::pos>;

}  // namespace Brask
