// The two map files of the test scenes: the hexagon map's bytes and the tile map's JSON text.
#include <cstdint>

#include "core/base/error.h"
#include "fuzz/fuzz_input.h"
#include "tools/hexmap/map_file.h"
#include "tools/world/map/map_text.h"

using namespace Brask;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::FuzzInput input(data, size);
  const bool hexagons = input.Byte() & 1;
  const std::string_view file = Fuzz::FuzzInput::Text(input.Rest());
  try {
    if (hexagons) {
      HexagonMaps::HMapData map;
      HexagonMaps::HMapDataSerializer().DesirializeHMapData(file, map);
      // What was read is written and read again.
      const std::string bytes = HexagonMaps::HMapDataSerializer::SerializeHMapData(map);
      HexagonMaps::HMapDataSerializer().DesirializeHMapData(bytes, map);
    } else {
      const Shared<World::Map::GridMap> map = World::Map::ReadMapText(file);
      World::Map::ReadMapText(World::Map::WriteMapText(*map));
    }
  } catch (const DataError&) {
    // A damaged file is refused.
  }
  return 0;
}
