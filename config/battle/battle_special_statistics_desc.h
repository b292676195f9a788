// The special counters that heroes keep during a battle.
#pragma once

#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One counter, reported under the id HeroId * 100 + idx.
struct BattleSpecialStatisticsDesc {
  int32_t HeroId = 0;
  int32_t idx = 0;
  int32_t recordID = 0;
  int32_t type = 0;  // SpecialStatisticsType
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t param3 = 0;
  int32_t param4 = 0;
  int32_t param5 = 0;
  int32_t param6 = 0;

  BRASK_ROW(BattleSpecialStatisticsDesc, HeroId, idx, recordID, type, param1, param2, param3, param4, param5, param6)
};

using BattleSpecialStatisticsDescMgr =
    KeyedTable<BattleSpecialStatisticsDesc, &BattleSpecialStatisticsDesc::HeroId, &BattleSpecialStatisticsDesc::idx>;

}  // namespace Brask
