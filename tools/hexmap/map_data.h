// What a hexagon map holds: its numbers, cells, events and camps.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/world/map/map_event.h"

namespace Brask::HexagonMaps {

// One cell, in column x and row z.
struct HCellData {
  enum TYPE_FLAG : uint8_t { None = 0, Block = 1 };

  int16_t x = 0;
  int16_t y = 0;  // Stored, but no part of the geometry.
  int16_t z = 0;
  uint8_t flag = None;
  int32_t index = 0;  // In the map's cell array.
  bool selected = false;

  bool BWalkable() const { return (flag & Block) == 0; }
  std::string ToString() const;
  bool operator==(const HCellData&) const = default;
};

struct HMapData;

// The label and the value of each camp that the editor offers.
using CampCandidates = std::vector<std::pair<std::string, int32_t>>;

// One camp's reference to another.
struct RelationCamp {
  int32_t campType = 0;

  static const CampCandidates& GetCandidates();
};

// A faction of a map.
struct CampData {
  // The map whose camps are offered, and the offer as it was last refreshed. Without a map it is empty.
  static Shared<HMapData>& mapData();
  static const CampCandidates& CandiateTypes();
  static void RefreshCandidateCamps();

  int32_t campType = 1;
  int32_t priority = 1;
  bool isPlayer = false;
  std::string desc;
  std::vector<RelationCamp> enermies;
  std::vector<RelationCamp> friends;
  std::vector<RelationCamp> neutrual;
};

// The most cells that a map or a terrain may have.
inline constexpr int64_t kMaxCellCount = 2048 * 2048;

// Raises a DataError for a negative side or too many cells.
int32_t CheckedCellCount(int32_t width, int32_t height);

// Lengths are thousandths of a world unit, and the angle thousandths of a degree.
struct HMapData {
  HMapData() = default;
  HMapData(int32_t width, int32_t height, int32_t cellRadius, int32_t cellInterval, int32_t cellAxisAngle);

  // Replaces the cells with Width by Height walkable ones.
  void BuildCellArray();
  int32_t GetCellIndex(int32_t x, int32_t z) const { return x + z * Width; }
  int32_t CellCount() const { return Count(CellArray); }
  // Both replace the cell at an index, which must exist.
  void AddCell(const HCellData& cell) { At(CellArray, cell.index) = cell; }
  void AddCell(int16_t x, int16_t y, int16_t z, uint8_t flag) { AddCell({x, y, z, flag, GetCellIndex(x, z)}); }

  int32_t ID = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t WorldX = 0;  // These three place cell (0, 0).
  int32_t WorldY = 0;
  int32_t WorldZ = 0;
  int32_t CellRadius = 0;
  int32_t CellInterval = 0;
  int32_t CellAxisAngle = 0;
  std::vector<HCellData> CellArray;  // Row by row.

  // The map file holds none of these.
  std::vector<std::vector<int32_t>> areas;
  std::vector<World::Map::MapEvent> events;
  std::vector<CampData> camps;
  std::vector<std::vector<int32_t>> boxAreas;
};

}  // namespace Brask::HexagonMaps
