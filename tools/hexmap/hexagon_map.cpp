/*
 * Places map data in the world by turning its whole-number thousandths into a floating-point
 * frame, through which cells and world points are converted. The frame is a snapshot, so later
 * changes to the data's numbers count only after initialMapCoord.
 */
#include "tools/hexmap/hexagon_map.h"

#include "core/base/arith.h"

namespace Brask::HexagonMaps {
namespace {

constexpr float kThousand = 1000;

}  // namespace

HexagonMap::HexagonMap(Shared<HMapData> data) : hMapData(std::move(data)) {
  if (hMapData) initialMapCoord();
}

HexagonMap::HexagonMap(int32_t width, int32_t height, int32_t cellRadius, int32_t /*mapAngle*/)
    : HexagonMap(MakeShared<HMapData>(width, height, cellRadius, 0, 0)) {}

HexagonMap::~HexagonMap() {
  if (!hMapData) return;
  // Events that were since bound to another transformer keep it.
  for (World::Map::MapEvent& event : hMapData->events) {
    if (event.transformer == this) event.BindTo(nullptr);
  }
}

void HexagonMap::initialMapCoord() {
  const HMapData& data = *hMapData;
  const auto radius = static_cast<float>(data.CellRadius);
  // A CellRadius of 1500 becomes 1.5, with an inner radius of 1.299.
  coord_ = {.HexCellRadius = radius / kThousand,
            .HexCellInnerRadius = radius * kInnerToOuterRadius / kThousand,
            .HexCellInterval = static_cast<float>(data.CellInterval) / kThousand,
            .Center = Vec3(data.WorldX, data.WorldY, data.WorldZ) / kThousand,
            .AxisAngle = static_cast<float>(data.CellAxisAngle) / kThousand};
}

void HexagonMap::AfterDeserialize() {
  for (World::Map::MapEvent& event : hMapData->events) event.BindTo(this);
}

Ptr<HCellData> HexagonMap::GetHCellAtIndex(int32_t index) const {
  // The pointer leads into CellArray, so rebuilding the cells may leave it dangling.
  return index >= 0 && index < hMapData->CellCount() ? &hMapData->CellArray[index] : nullptr;
}

Vec3 HexagonMap::TransformPoint(const Vec3& cell) const {
  return coord_.ToWorldPosition(SaturateCast<int32_t>(cell.x), 0, SaturateCast<int32_t>(cell.z));
}

}  // namespace Brask::HexagonMaps
