// Small tile maps for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene_object.h"
#include "tools/world/map/map_loader.h"

namespace Brask::World::Map {

// Makes a connected map the active one. The first row is z = 0, and '#' is a blocked tile.
inline GridMap& ActivateDrawnMap(const std::vector<std::string>& rows, int32_t tileSize = 1) {
  auto& loader = Engine::SceneObject::Create("Map").AddComponent<MapLoader>();
  GridMap& map = *(loader.currentMap = MakeShared<GridMap>());
  map.SetDimensions(Count(rows.front()) * tileSize, Count(rows) * tileSize, static_cast<float>(tileSize));
  for (const std::string& row : rows) {
    for (const char mark : row) {
      GridTile& tile = map.tiles.emplace_back(Count(map.tiles));
      if (mark == '#') tile.SetWalkableBit(WalkableFlagMask::Blocked);
    }
  }
  for (int32_t i = 0; i < Count(map.tiles); ++i) map.CalculateConnections(i % map.widthInTile, i / map.widthInTile);
  map.AfterDeserialize();
  return map;
}

}  // namespace Brask::World::Map
