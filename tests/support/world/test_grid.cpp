/*
 * Turns a drawing into the blocked cells of a flat grid, and cells back into text to compare.
 */
#include "tests/support/world/test_grid.h"

#include "core/base/format.h"

namespace Brask {

Shared<GridMap> GridFromMap(GameApp& game, const std::vector<std::string>& lines) {
  FlatGrid grid{.sizeX = Count(At(lines, 0)), .sizeZ = Count(lines)};
  // Cells are centred on whole numbers, so 5 columns and 2 rows have their middle at (2, 0, 0.5).
  grid.origin = Fixed64Vector3(grid.sizeX - 1, 0, grid.sizeZ - 1) * Fixed64::Half;
  for (int32_t z = 0; z < grid.sizeZ; ++z) {
    for (int32_t x = 0; x < grid.sizeX; ++x) {
      if (At(lines[grid.sizeZ - 1 - z], x) == '#') grid.blocked.emplace_back(Fixed64Vector3(x, 0, z), 1, 1);
    }
  }
  return MakeFlatGrid(game, grid);
}

std::string Places(Ptr<Cell> cell) { return cell ? Format("{0},{1}", cell->matrixPosX, cell->matrixPosZ) : "-"; }

}  // namespace Brask
