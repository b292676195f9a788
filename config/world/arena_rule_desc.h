// The daily rules of the exploration arena.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// The heroes recommended on one day, and what fielding them gives the whole side.
struct ArenaExplorationDailyRuleDesc {
  int32_t seasonNum = 0;
  int32_t day = 0;
  std::array<int32_t, 8> limitRace{};
  std::array<int32_t, 8> limitProf{};
  std::array<int32_t, 8> recommendHeros{};  // Ends at the first id below 1.
  std::array<int32_t, 8> addPropIds{};      // Ends at the first id below 1.
  std::array<int32_t, 8> addPropValue{};    // For each recommended hero present.

  BRASK_ROW(ArenaExplorationDailyRuleDesc, seasonNum, day, limitRace, limitProf, recommendHeros, addPropIds,
            addPropValue)
};

using ArenaExplorationDailyRuleDescMgr =
    KeyedTable<ArenaExplorationDailyRuleDesc, &ArenaExplorationDailyRuleDesc::seasonNum,
               &ArenaExplorationDailyRuleDesc::day>;

}  // namespace Brask
