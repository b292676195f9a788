// The JSON text in which a grid map is stored. docs/test-scenes.md describes it.
#pragma once

#include <string>
#include <string_view>

#include "tools/world/map/grid_map.h"

namespace Brask::World::Map {

// Indented. Raises a DataError for a number that is not finite.
std::string WriteMapText(const GridMap& map);
// The map has its dimensions, but no tile positions yet. Raises a DataError for a damaged text.
Shared<GridMap> ReadMapText(std::string_view text);

}  // namespace Brask::World::Map
