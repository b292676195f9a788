/*
 * Creates and numbers a map's cells, and keeps the list of camps that an editor offers. That list
 * is a copy taken from one chosen map in shared state, so changed camps show up only after a
 * refresh.
 */
#include "tools/hexmap/map_data.h"

#include "core/base/error.h"
#include "core/base/format.h"
#include "platform/scene/runtime.h"

namespace Brask::HexagonMaps {
namespace {

struct CampChoice {
  Shared<HMapData> map;
  CampCandidates candidates;
};

}  // namespace

std::string HCellData::ToString() const { return Format("cell--- x:{0} , z:{1} ,index:{2}", x, z, index); }

// Refreshes first, so the offer is current. The reference is to the shared list, which the next
// refresh empties and refills.
const CampCandidates& RelationCamp::GetCandidates() {
  CampData::RefreshCandidateCamps();
  return CampData::CandiateTypes();
}

Shared<HMapData>& CampData::mapData() { return Engine::State<CampChoice>().map; }
const CampCandidates& CampData::CandiateTypes() { return Engine::State<CampChoice>().candidates; }

void CampData::RefreshCandidateCamps() {
  CampChoice& choice = Engine::State<CampChoice>();
  choice.candidates.clear();
  if (!choice.map) return;
  for (const CampData& camp : choice.map->camps) choice.candidates.emplace_back(camp.desc, camp.campType);
}

int32_t CheckedCellCount(int32_t width, int32_t height) {
  if (width < 0 || height < 0) throw DataError(Format("A hexagon map cannot be {0} by {1} cells", width, height));
  // Multiplied in 64 bits, because 65536 by 65536 would overflow 32. Past this check the product
  // fits an int32_t.
  if (int64_t{width} * height > kMaxCellCount) {
    throw DataError(Format("A hexagon map of {0} by {1} has more than {2} cells", width, height, kMaxCellCount));
  }
  return width * height;
}

HMapData::HMapData(int32_t width, int32_t height, int32_t cellRadius, int32_t cellInterval, int32_t cellAxisAngle)
    : Width(width), Height(height), CellRadius(cellRadius), CellInterval(cellInterval), CellAxisAngle(cellAxisAngle) {
  BuildCellArray();
}

void HMapData::BuildCellArray() {
  CellArray.resize(CheckedCellCount(Width, Height));
  for (int32_t index = 0; index < CellCount(); ++index) {
    // At width 10, index 23 is column 3 of row 2. A width of 0 means no cells, so nothing is
    // divided by it. Assigning each cell also resets those that the resize kept.
    AddCell({.x = static_cast<int16_t>(index % Width), .z = static_cast<int16_t>(index / Width), .index = index});
  }
}

}  // namespace Brask::HexagonMaps
