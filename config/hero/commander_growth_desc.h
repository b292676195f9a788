// The star-up and refinement of commanders.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// The cost of a commander's star.
struct CommanderUpStarDesc {
  using Cost = GoodsAmount;

  int32_t lvCode = 0;
  int32_t starLv = 0;
  int32_t maxLv = 0;
  int32_t costCommanderNum = 0;
  std::array<Cost, 2> cost{};

  BRASK_ROW(CommanderUpStarDesc, lvCode, starLv, maxLv, costCommanderNum, cost)
};

using CommanderUpStarDescMgr =
    KeyedTable<CommanderUpStarDesc, &CommanderUpStarDesc::lvCode, &CommanderUpStarDesc::starLv>;

// The cost of a refinement by the number of locks.
struct CommanderRefineDesc {
  using Cost = GoodsAmount;

  int32_t LockNum = 0;
  std::array<Cost, 4> cost{};

  BRASK_ROW(CommanderRefineDesc, LockNum, cost)
};

using CommanderRefineDescMgr = KeyedTable<CommanderRefineDesc, &CommanderRefineDesc::LockNum>;

// The weights of a refinement group.
struct CommanderRefineGroupDesc {
  struct Refine {
    int32_t weight = 0;

    BRASK_COLUMNS(weight)
  };

  int32_t poolId = 0;
  int32_t group = 0;
  std::array<int32_t, 2> level{};
  std::array<Refine, 5> refine{};

  BRASK_ROW(CommanderRefineGroupDesc, poolId, group, level, refine)
};

using CommanderRefineGroupDescMgr =
    KeyedTable<CommanderRefineGroupDesc, &CommanderRefineGroupDesc::poolId, &CommanderRefineGroupDesc::group>;

}  // namespace Brask
