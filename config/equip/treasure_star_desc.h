// The stars, growth and ties of treasures.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// The cost of a treasure's star.
struct TreasureStarProp {
  using Cost = GoodsAmount;

  int32_t starCode = 0;
  int32_t star = 0;
  int32_t limitLv = 0;
  int32_t costSelfCount = 0;
  std::array<Cost, 2> cost{};
  int32_t commTreasureId = 0;

  BRASK_ROW(TreasureStarProp, starCode, star, limitLv, costSelfCount, cost, commTreasureId)
};

using TreasureStarPropMgr = KeyedTable<TreasureStarProp, &TreasureStarProp::starCode, &TreasureStarProp::star>;

// The growth of a treasure's base values.
struct TreasureStarLevelPropDesc {
  int32_t quality = 0;
  int32_t level = 0;
  // By star - 1. Only six have columns, so stars 7 to 11 grow by 0; battles depend on it.
  std::array<int32_t, 11> growth{};

  BRASK_ROW(TreasureStarLevelPropDesc, quality, level, FirstSlots(6, growth))
};

using TreasureStarLevelPropDescMgr =
    KeyedTable<TreasureStarLevelPropDesc, &TreasureStarLevelPropDesc::quality, &TreasureStarLevelPropDesc::level>;

// The bonuses of a set of treasures.
struct TreasureTiesDesc {
  int32_t tiesId = 0;
  int32_t level = 0;
  std::array<int32_t, 4> allTreasure{};
  int32_t atk = 0;
  int32_t def = 0;
  int32_t hpMax = 0;
  int32_t atkRate = 0;
  int32_t defRate = 0;
  int32_t hpMaxRate = 0;
  int32_t power = 0;

  BRASK_ROW(TreasureTiesDesc, tiesId, level, allTreasure, atk, def, hpMax, atkRate, defRate, hpMaxRate, power)
};

using TreasureTiesDescMgr = KeyedTable<TreasureTiesDesc, &TreasureTiesDesc::tiesId, &TreasureTiesDesc::level>;

}  // namespace Brask
