// Level grids with box-shaped obstacles, made without a scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/world/container/plane_geometry.h"
#include "battle/world/grid/grid_builder.h"

namespace Brask {

// A grid without a height map, centred on `origin`.
struct FlatGrid {
  int32_t sizeX = 10;
  int32_t sizeZ = 10;
  Fixed64 cellSize = Fixed64::One;
  Fixed64Vector3 origin;
  std::vector<RectangleXZ> blocked;  // In map units. A cell is blocked when its centre lies in one of them.
};

Shared<GridMap> MakeFlatGrid(GameApp& game, const FlatGrid& grid);
// The bytes of its grid file.
std::vector<uint8_t> MakeFlatGridFile(const FlatGrid& grid);
void SaveFlatGrid(const FlatGrid& grid, const std::string& path);

}  // namespace Brask
