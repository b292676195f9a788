// The guild hunt.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One rotation of the hunt's bosses.
struct UnionHuntBossLoopDesc {
  struct Round {
    std::array<int32_t, 24> bossId{};

    BRASK_COLUMNS(bossId)
  };

  int32_t loopIndex = 0;
  std::array<Round, 3> round{};
  std::array<int32_t, 16> recommendHeroes{};  // Ends at the first 0.
  int32_t addBuffId = 0;                      // For the recommended heroes of side A; below 1 none.

  BRASK_ROW(UnionHuntBossLoopDesc, loopIndex, round, recommendHeroes, addBuffId)
};

using UnionHuntBossLoopDescMgr = KeyedTable<UnionHuntBossLoopDesc, &UnionHuntBossLoopDesc::loopIndex>;

}  // namespace Brask
