#include "battle/world/unit/height_strategy.h"

#include "battle/world/grid/cell_matrix.h"

namespace Brask {
namespace {

// Only a scene registers its map; a grid that was read from a file has just its own matrix.
const IHeightMap& HeightMapAt(const Fixed64Vector3& position, Ptr<const CellMatrix> matrix) {
  if (const auto registered = HeightMapManager::instance().GetHeightMap(position)) return *registered;
  return *matrix;
}

}  // namespace

Fixed64 HeightMapSampler::SampleHeight(const Fixed64Vector3& position, Ptr<const CellMatrix> matrix) const {
  return HeightMapAt(position, matrix).SampleHeight(position);
}

bool HeightMapSampler::TrySampleHeight(const Fixed64Vector3& position, Ptr<const CellMatrix> matrix,
                                       Fixed64& height) const {
  return HeightMapAt(position, matrix).TrySampleHeight(position, height);
}

}  // namespace Brask
