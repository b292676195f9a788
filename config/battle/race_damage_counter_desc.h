// How strongly each race fights each other.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// The factors of one attacking race.
struct RaceDamageCounterDesc {
  // Per mille; 1000 is neutral.
  struct DstRace {
    int32_t damage = 0;
    int32_t cri = 0;

    BRASK_COLUMNS(damage, cri)
  };

  int32_t race = 0;
  std::array<DstRace, 7> dstRace{};  // By the target's RaceType.

  BRASK_ROW(RaceDamageCounterDesc, race, dstRace)
};

using RaceDamageCounterDescMgr = KeyedTable<RaceDamageCounterDesc, &RaceDamageCounterDesc::race>;

}  // namespace Brask
