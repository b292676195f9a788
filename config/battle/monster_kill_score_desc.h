// The rules of stages that keep a score.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One rule; those of a stage are applied in ascending index.
struct MonsterKillScoreDesc {
  // A band of wave numbers or of damage.
  struct Team {
    std::array<int64_t, 2> wave{};  // Both bounds are inside.
    int32_t scoreRate = 0;          // Per mille.
    std::array<int32_t, 4> buffid{};
    std::array<int32_t, 4> bufflayer{};

    BRASK_COLUMNS(wave, scoreRate, buffid, bufflayer)
  };

  int32_t mainlandId = 0;
  int32_t index = 0;
  int32_t mainlandType = 0;
  int32_t scoreType = 0;  // 1 a kill, 2 damage, 3 hit points lost.
  int32_t param = 0;      // For a kill the monster's id, otherwise the amount that scores once.
  int32_t score = 0;
  std::array<Team, 61> team{};

  BRASK_ROW(MonsterKillScoreDesc, mainlandId, index, mainlandType, scoreType, param, score, Titled("Team", team))
};

using MonsterKillScoreDescMgr =
    KeyedTable<MonsterKillScoreDesc, &MonsterKillScoreDesc::mainlandId, &MonsterKillScoreDesc::index>;

}  // namespace Brask
