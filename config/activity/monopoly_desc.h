// The board game event.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// The rewards of one square.
struct ActivityNewMonopolyGridDesc {
  using GridReward = GoodsAmount;

  int32_t actId = 0;
  int32_t id = 0;
  // Stands beside the fixed gridReward slots, and the type does not make the two exclusive: one
  // square can carry both a drop id and listed goods.
  int32_t gridReward_dropId = 0;
  std::array<GridReward, 4> gridReward{};

  BRASK_ROW(ActivityNewMonopolyGridDesc, actId, id, gridReward_dropId, gridReward)
};

using ActivityNewMonopolyGridDescMgr =
    KeyedTable<ActivityNewMonopolyGridDesc, &ActivityNewMonopolyGridDesc::actId, &ActivityNewMonopolyGridDesc::id>;

// The rewards of one round.
struct ActivityNewMonopolyRoundDesc {
  using GridReward = GoodsAmount;

  int32_t actId = 0;
  int32_t id = 0;
  // A round has these four slots but no drop id, so code written for a square's row cannot be
  // reused here unchanged.
  std::array<GridReward, 4> gridReward{};

  BRASK_ROW(ActivityNewMonopolyRoundDesc, actId, id, gridReward)
};

using ActivityNewMonopolyRoundDescMgr =
    KeyedTable<ActivityNewMonopolyRoundDesc, &ActivityNewMonopolyRoundDesc::actId, &ActivityNewMonopolyRoundDesc::id>;

}  // namespace Brask
