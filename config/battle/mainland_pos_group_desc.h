// Sets of map positions for summons, jumps and transfers.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// Positions are in thousandths of a map unit, angles in degrees.
struct MainlandPosGroupDesc {
  int32_t id = 0;
  int32_t side = 0;
  int32_t type = 0;  // The placement rule, 1 to 7.
  std::array<int32_t, 6> posX{};
  std::array<int32_t, 6> posZ{};
  std::array<int32_t, 6> posR{};  // Facings, for rule 3.
  int32_t isCasterFacing = 0;

  // The sector that rules 2 and 4 search.
  int32_t randomAngle = 0;  // To each side.
  int32_t randomMinRadius = 0;
  int32_t randomMaxRadius = 0;

  BRASK_ROW(MainlandPosGroupDesc, id, side, type, posX, posZ, posR, isCasterFacing, randomAngle, randomMinRadius,
            randomMaxRadius)
};

using MainlandPosGroupDescMgr =
    KeyedTable<MainlandPosGroupDesc, &MainlandPosGroupDesc::id, &MainlandPosGroupDesc::side>;

}  // namespace Brask
