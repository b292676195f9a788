/*
 * Builds grid data in memory from plain settings and a list of rectangles. The settings become a
 * builder, a temporary matrix is filled cell by cell, and its content is recorded as
 * CellMatrixData. That data then becomes a live grid, file bytes or a saved file, so all three
 * results share one source.
 */
#include "battle/world/grid/flat_grid.h"

#include <algorithm>

#include "battle/world/grid/cell_matrix.h"
#include "battle/world/grid/cell_matrix_data.h"

namespace Brask {
namespace {

GridBuilder SettingsOf(const FlatGrid& grid) {
  const GridConfig usual;
  // Midway between the two boundaries, so that the box spans both: with 10 above and 1 below, the
  // centre lies 4.5 over the origin and the height is 11, which reaches from -1 to 10 around it.
  const Fixed64Vector3 center =
      grid.origin + Fixed64Vector3::up * ((usual.upperBoundary - usual.lowerBoundary) * Fixed64::Half);
  const Fixed64Vector3 size(grid.cellSize * grid.sizeX, usual.upperBoundary + usual.lowerBoundary,
                            grid.cellSize * grid.sizeZ);
  return {.origin = grid.origin,
          .sizeX = grid.sizeX,
          .sizeZ = grid.sizeZ,
          .cellSize = grid.cellSize,
          .obstacleSensitivityRange = usual.obstacleSensitivityRange,
          .generateHeightmap = false,
          .upperBoundary = usual.upperBoundary,
          .lowerBoundary = usual.lowerBoundary,
          .subSectionsX = usual.subSectionsX,
          .subSectionsZ = usual.subSectionsZ,
          .subSectionsCellOverlap = usual.subSectionsCellOverlap,
          .bounds = Fixed64Bounds(center, size)};
}

CellMatrixData DataOf(const FlatGrid& grid) {
  CellMatrix matrix(SettingsOf(grid));
  for (int32_t x = 0; x < grid.sizeX; ++x) {
    for (int32_t z = 0; z < grid.sizeZ; ++z) {
      const Fixed64Vector3 center = matrix.CellCenter(x, z);
      const bool blocked = std::any_of(grid.blocked.begin(), grid.blocked.end(),
                                       [&](const RectangleXZ& box) { return box.Contains(center); });
      matrix.CreateCell(center, x, z, blocked);
    }
  }
  return CellMatrixData::Create(matrix);
}

}  // namespace

Shared<GridMap> MakeFlatGrid(GameApp& game, const FlatGrid& grid) {
  // The live grid is made from the recorded data, by the overload that reading a file also ends
  // in, and not from the temporary matrix.
  const CellMatrixData data = DataOf(grid);
  return data.builder().Create(game, data);
}

std::vector<uint8_t> MakeFlatGridFile(const FlatGrid& grid) { return DataOf(grid).Serialize(); }

void SaveFlatGrid(const FlatGrid& grid, const std::string& path) { DataOf(grid).SaveToFile(path); }

}  // namespace Brask
