// A hexagon map placed in the world.
#pragma once

#include "tools/hexmap/hexagon_coord.h"
#include "tools/hexmap/map_data.h"

namespace Brask::HexagonMaps {

// Its own space counts in cells: a point is (column, 0, row).
class HexagonMap : public World::Map::IMapTransformer {
 public:
  explicit HexagonMap(Shared<HMapData> data);
  // The new data has no interval, and no axis angle whatever is given.
  HexagonMap(int32_t width, int32_t height, int32_t cellRadius, int32_t mapAngle);
  HexagonMap(const HexagonMap&) = delete;
  HexagonMap& operator=(const HexagonMap&) = delete;
  // The data may live on, so the events that are bound to this map lose their transformer.
  ~HexagonMap() override;

  const HexagonCoord& CoordinateInstance() const { return coord_; }
  // Takes the frame from the data's numbers again.
  void initialMapCoord();
  // Becomes the transformer of the data's events and their units.
  void AfterDeserialize();

  Ptr<HCellData> GetHCellAtIndex(int32_t index) const;
  HCellData& GetHCellAt(int32_t x, int32_t z) const { return At(hMapData->CellArray, hMapData->GetCellIndex(x, z)); }

  Vec3 TransformPoint(const Vec3& cell) const override;
  Vec3 InverseTransformPoint(const Vec3& world) const override { return coord_.ToCellPosition(world); }

  const Shared<HMapData> hMapData;

 private:
  HexagonCoord coord_;
};

}  // namespace Brask::HexagonMaps
