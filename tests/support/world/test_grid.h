// Grids drawn as text, and the least that can stand on them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/world/grid/flat_grid.h"
#include "battle/world/grid/grid_map.h"
#include "battle/world/unit/unit_properties.h"

namespace Brask {

// A flat grid seen from above: '#' is blocked, and the last line is row 0. Cell [x, z] is centred on (x, 0, z).
//
//   game._gridMap = GridFromMap(game, {"..#..",
//                                      "....."});
Shared<GridMap> GridFromMap(GameApp& game, const std::vector<std::string>& lines);

// Someone who asks for walkability or a path.
struct TestWalker : IUnitProperties {
  AttributeMask attributes() const override { return side; }
  Fixed64 radius() const override { return size; }
  HeightNavigationCapabilities heightNavigationCapability() const override { return {}; }

  AttributeMask side = 1;
  Fixed64 size = Fixed64::FromDouble(0.25);
};

// Blocks the cells it is added to, for all but some attributes.
struct TestObstacle : IDynamicObstacle {
  explicit TestObstacle(AttributeMask exceptions = AttributeMask::None) : exceptions(exceptions) {}
  AttributeMask exceptionsMask() const override { return exceptions; }

  AttributeMask exceptions;
};

// Cells as "x,z x,z ...", with "-" for none.
std::string Places(Ptr<Cell> cell);
template <class Cells>
std::string Places(const Cells& cells) {
  std::string text;
  for (const Ptr<Cell> cell : cells) text += (text.empty() ? "" : " ") + Places(cell);
  return text;
}

}  // namespace Brask
