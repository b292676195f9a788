// The ground of a battle: line-up areas and campaign maps.
#pragma once

#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// A battle area and its line-up slots, in thousandths of a map unit.
struct MainlandLineposDesc {
  int32_t id = 0;
  int32_t battleAreaX = 0;
  int32_t battleAreaZ = 0;
  int32_t InitACenterX = 0;  // The middle slot of side A.
  int32_t InitACenterZ = 0;
  int32_t spaceX = 0;  // Between neighbouring slots.
  int32_t spaceZ = 0;
  int32_t enterMapOffset = 0;        // How far behind its slot an entering creature is placed.
  int32_t sideBCenterDistance = 0;   // Along z, from side A's middle slot to side B's.
  int32_t enterMapStopDistance = 0;  // How far past its slot an entering creature of side A stops.
  int32_t enterMapStopDistanceB = 0;
  int32_t touchAreaLimitType = 0;  // 1 selects the alternative polygon of valid positions.
  std::string gridMap;             // The grid file; a blank name stands for "sample.grid".
  int32_t randOffsetX = 0;         // The greatest random deviation of the stop point.
  int32_t randOffsetZ = 0;

  BRASK_ROW(MainlandLineposDesc, id, battleAreaX, battleAreaZ, InitACenterX, InitACenterZ, spaceX, spaceZ,
            enterMapOffset, sideBCenterDistance, enterMapStopDistance, enterMapStopDistanceB, touchAreaLimitType,
            gridMap, randOffsetX, randOffsetZ)
};

using MainlandLineposDescMgr = KeyedTable<MainlandLineposDesc, &MainlandLineposDesc::id>;

// A campaign map.
struct CampaignMapDesc {
  int32_t id = 0;
  int32_t layerId = 0;
  int32_t factionalAdv = 0;  // Per mille by which race counters grow stronger.

  BRASK_ROW(CampaignMapDesc, id, layerId, factionalAdv)
};

using CampaignMapDescMgr = KeyedTable<CampaignMapDesc, &CampaignMapDesc::id>;

}  // namespace Brask
