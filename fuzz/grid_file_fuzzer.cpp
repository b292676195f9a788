// Navigation grid files, and look-ups on whatever grid they give.
#include <cstdint>
#include <vector>

#include "battle/world/grid/grid_builder.h"
#include "battle/world/grid/grid_map.h"
#include "battle/world/map/game_app.h"
#include "core/base/error.h"
#include "fuzz/fuzz_input.h"

using namespace Brask;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameApp game;
  Shared<GridMap> grid;
  try {
    grid = GridBuilder::ReadFromData(game, std::span(data, size));
  } catch (const Error&) {
    return 0;
  }
  if (!grid) return 0;

  // Points inside, on and past each edge of the grid.
  const Fixed64Bounds& bounds = grid->bounds();
  const Fixed64Vector3 corners[] = {bounds.min(), bounds.max(), bounds.center(), bounds.min() - Fixed64Vector3::one};
  std::vector<Ptr<Cell>> cells;
  for (const Fixed64Vector3& corner : corners) {
    grid->GetCell(corner, /*adjustToBounds=*/true);
    grid->GetCell(corner, /*adjustToBounds=*/false);
    grid->GetCellRange(corner, grid->cellSize() * 2, cells);
    cells.clear();
  }
  grid->GetCoveredCells(bounds, cells);
  return 0;
}
