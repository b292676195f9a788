/*
 * Keeps the active loader in engine state and turns map text into a loader's current map and back.
 * Both ways of loading meet in Load, which reads the text first and then lets the map complete
 * itself.
 */
#include "tools/world/map/map_loader.h"

#include "client/framework/asset/load_manager.h"
#include "platform/system/log.h"
#include "tools/world/map/map_text.h"

namespace Brask::World::Map {
namespace {

struct ActiveMapLoader {
  Engine::Handle<MapLoader> loader;
};

}  // namespace

Engine::Handle<MapLoader>& MapLoader::Active() { return Engine::State<ActiveMapLoader>().loader; }
Ptr<GridMap> MapLoader::ActiveMap() { return Active() ? Active()->currentMap.get() : nullptr; }

void MapLoader::DeserializeGridMap() {
  // An empty path keeps the present map, while a missing or empty asset below drops it.
  if (mapPath.empty()) return Engine::LogInfo("map path is null,deserialize failed");
  const auto text = Vessa::VessaLoadManager::Instance().LoadFileTextAsset(mapPath);
  if (!text || text->empty()) return currentMap.reset();
  Load(*text);
}

void MapLoader::DeserializeGridMap(std::string_view content) {
  if (content.empty()) return Engine::LogInfo("map config content is null");
  Load(content);
}

void MapLoader::Load(std::string_view text) {
  // ReadMapText raises before the assignment, so damaged text cannot replace the map.
  currentMap = ReadMapText(text);
  currentMap->AfterDeserialize();
}

std::optional<std::string> MapLoader::SerializeGridMap() const {
  if (!currentMap) return std::nullopt;
  return WriteMapText(*currentMap);
}

}  // namespace Brask::World::Map
