/*
 * Loads the current map from its file and saves it there, passing bytes between mapLoader and the
 * serializer; mapLoader must be set before either.
 */
#include "tools/hexmap/map_launcher.h"

namespace Brask::HexagonMaps {

void HexMapLauncher::OnCreate() {
  if (!Instance()) BecomeInstance(*this);
}

void HexMapLauncher::SetMapPath(const std::string& path) {
  _mapPath = path;
  if (!mapJsonFileLoader) mapJsonFileLoader.emplace(path);
  mapJsonFileLoader->filePath = path;
}

void HexMapLauncher::DeserializeMap() {
  mapLoader->ReadFile();
  if (!mapLoader->bytes) return Engine::LogInfo("load map failed");
  const auto data = MakeShared<HMapData>();
  mapSerializer.DesirializeHMapData(*mapLoader->bytes, *data);
  // The new map replaces the old one only after decoding succeeded, and other holders of the old
  // map keep it.
  hexMap = MakeShared<HexagonMap>(data);
}

void HexMapLauncher::SerializeMap() const {
  if (hexMap && hexMap->hMapData) mapLoader->SaveFile(HMapDataSerializer::SerializeHMapData(*hexMap->hMapData));
}

}  // namespace Brask::HexagonMaps
