// Loads and saves the world prototype's map.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "tools/world/map/grid_map.h"

namespace Brask::World::Map {

// The loader that was created last is the active one, and its map is the map of the whole prototype.
class MapLoader : public Engine::Component {
 public:
  static Engine::Handle<MapLoader>& Active();
  static Ptr<GridMap> ActiveMap();

  void ConfigureReferencesInternal() { Active() = *this; }

  // A damaged text raises a DataError and leaves the current map. A missing asset leaves no map.
  void DeserializeGridMap();
  void DeserializeGridMap(std::string_view content);
  // Nothing without a map.
  std::optional<std::string> SerializeGridMap() const;

  std::string mapPath;  // Of the text asset.
  Shared<GridMap> currentMap;

 protected:
  void OnCreate() override { ConfigureReferencesInternal(); }

 private:
  void Load(std::string_view text);
};

}  // namespace Brask::World::Map
