// The hexagon map file, and the loaders that move its bytes. docs/test-scenes.md describes the format.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/hexmap/map_data.h"

namespace Brask::HexagonMaps {

// Between a map and the bytes of its file.
class HMapDataSerializer {
 public:
  static constexpr int16_t Version = 1;

  static std::string SerializeHMapData(const HMapData& data);
  // Fills the numbers and the cells. A damaged file raises a DataError before anything is changed.
  void DesirializeHMapData(std::string_view file, HMapData& data);

  int32_t mapVersion = 0;  // Of the file read last. Any version is accepted.
};

// A map file below the application's data folder.
struct MapFileLoader {
  explicit MapFileLoader(std::string path) : filePath(std::move(path)) {}

  std::string GetFullPath() const;
  // A missing file is logged and leaves what was read before.
  void ReadFile();
  void SaveFile(std::string_view newBytes) const;
  void Clear() { bytes.reset(); }

  std::string filePath;
  std::optional<std::string> bytes;
};

// The same for a text file at any path.
struct MapJsonFileLoader {
  explicit MapJsonFileLoader(std::string path) : filePath(std::move(path)) {}

  const std::string& GetFullPath() const { return filePath; }
  void ReadFile();
  void SaveFile(std::string_view text) const;
  void Clear() { content.reset(); }

  std::string filePath;
  std::optional<std::string> content;
};

}  // namespace Brask::HexagonMaps
