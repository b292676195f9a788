// Idle battles. Times are in milliseconds, distances in thousandths of a map unit.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// The cycle of monster refreshes of an idle stage.
struct HangupMainlandDesc {
  int32_t manlandId = 0;
  int32_t interval = 0;   // Between refreshes.
  int32_t loopCount = 0;  // Refreshes in a cycle; the last brings the boss.
  int32_t waitTime = 0;   // From a cleared cycle to the next.
  int32_t bossId = 0;
  int32_t bossProp = 0;
  int32_t bossFeature = 0;
  // With fewer monsters alive, a refresh brings node2 to maxCount; up to node2 alive, node1 to node2.
  int32_t node1 = 0;
  int32_t node2 = 0;            // With more alive, a refresh brings 1 to node1.
  int32_t maxCount = 0;         // With more alive, there is no refresh.
  int32_t remoteBaseRange = 0;  // The attack range of ranged heroes in the front line.
  int32_t remoteAddRange = 0;   // Added for each line further back.
  int32_t bossHp = 0;           // A hit takes the maximum hit points divided by this; likewise the next two.
  int32_t meleeHp = 0;
  int32_t remoteHp = 0;

  BRASK_ROW(HangupMainlandDesc, manlandId, interval, loopCount, waitTime, bossId, bossProp, bossFeature, node1, node2,
            maxCount, remoteBaseRange, remoteAddRange, bossHp, meleeHp, remoteHp)
};

using HangupMainlandDescMgr = KeyedTable<HangupMainlandDesc, &HangupMainlandDesc::manlandId>;

// The monsters that fight on side A in idle battles.
struct HangupBattetyDesc {
  int32_t mainlandProgress = 0;        // The campaign progress from which the row applies.
  std::array<int32_t, 4> monsterId{};  // Ends at the first id below 1.
  std::array<int32_t, 4> posX{};
  std::array<int32_t, 4> posZ{};

  BRASK_ROW(HangupBattetyDesc, mainlandProgress, Interleaved(monsterId, posX, posZ))
};

using HangupBattetyDescMgr = KeyedTable<HangupBattetyDesc, &HangupBattetyDesc::mainlandProgress>;

}  // namespace Brask
