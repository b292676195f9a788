// What the grid and the path engines need to know about whoever wants to walk.
#pragma once

#include "battle/world/container/attribute_mask.h"
#include "core/math/fixed64.h"

namespace Brask {

// The slopes and steps that a unit can take. The angle is in degrees, the heights in map units.
struct HeightNavigationCapabilities {
  Fixed64 maxSlopeAngle;
  Fixed64 maxClimbHeight;
  Fixed64 maxDropHeight;

  bool operator==(const HeightNavigationCapabilities&) const = default;
};

// A unit, or a model of one, as walkability tests see it.
class IUnitProperties : public IHaveAttributes {
 public:
  virtual Fixed64 radius() const = 0;
  virtual HeightNavigationCapabilities heightNavigationCapability() const = 0;
};

}  // namespace Brask
