// Ties the map tool's current map to its file.
#pragma once

#include <string>

#include "client/framework/util/singleton.h"
#include "core/base/maybe.h"
#include "platform/scene/component.h"
#include "tools/hexmap/hexagon_map.h"
#include "tools/hexmap/map_file.h"

namespace Brask::HexagonMaps {

// The first launcher is the instance for as long as it lives.
class HexMapLauncher : public Engine::Component, public ComponentInstance<HexMapLauncher> {
 public:
  // The JSON loader's path; the map file's is that of mapLoader.
  const std::string& mapPath() const { return _mapPath; }
  void SetMapPath(const std::string& path);

  // A damaged file raises a DataError and leaves the current map. Binding the events is left to the caller.
  void DeserializeMap();
  void SerializeMap() const;
  // The JSON form is only reserved, so these change nothing.
  void DeserializeJsonMap() {}
  void SerializeJsonMap() const {}

  Shared<HexagonMap> hexMap;
  Maybe<MapFileLoader> mapLoader;  // The scene provides it.
  Maybe<MapJsonFileLoader> mapJsonFileLoader;
  HMapDataSerializer mapSerializer;
  bool OpenJosonFormat = true;

 protected:
  void OnCreate() override;

 private:
  std::string _mapPath;
};

}  // namespace Brask::HexagonMaps
