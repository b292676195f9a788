// How the map services sample ground heights, and the height limits that they hand to every unit.
#pragma once

#include "battle/world/grid/height_map.h"
#include "battle/world/unit/unit_properties.h"

namespace Brask {

// Samples the registered height map or, while none is registered, the matrix that is passed in.
class HeightMapSampler final : public ISampleHeights {
 public:
  Fixed64 SampleHeight(const Fixed64Vector3& position, Ptr<const CellMatrix> matrix = nullptr) const override;
  bool TrySampleHeight(const Fixed64Vector3& position, Ptr<const CellMatrix> matrix, Fixed64& height) const override;
};

// The height settings shared by all map worlds.
struct HeightStrategy {
  HeightStrategy(Fixed64 granularity, Fixed64 threshold, const HeightNavigationCapabilities& capabilities)
      : sampleGranularity(granularity), ledgeThreshold(threshold), unitsHeightNavigationCapability(capabilities) {}

  Fixed64 sampleGranularity;
  Fixed64 ledgeThreshold;
  HeightNavigationCapabilities unitsHeightNavigationCapability;
  HeightMapSampler heightSampler;
};

}  // namespace Brask
