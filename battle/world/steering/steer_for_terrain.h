// The behaviours that keep a unit on ground that it can stand on.
#pragma once

#include <cstdint>

#include "battle/world/steering/steering_component.h"
#include "battle/world/unit/unit_properties.h"

namespace Brask {

class Cell;

// Backs away from ledges, walls and the edge of the height map.
class SteerForContainmentComponent final : public SteeringComponent {
 public:
  void Start() override;
  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;

  Fixed64 bufferDistance = Fixed64::FromFloat(0.3f);  // Start adds the unit's radius.

 private:
  Fixed64Vector3 RetreatAlong(const Fixed64Vector3& axis, const SteeringInput& input) const;
  bool IsBadGround(const Fixed64Vector3& direction, const SteeringInput& input) const;

  HeightNavigationCapabilities _heightCaps;
};

// Pushes the unit away from the blocked cells that it touches or stands in.
class SteerForBlockedCellRepulsionComponent final : public SteeringComponent {
 public:
  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;

  Fixed64 radiusMargin = Fixed64::FromFloat(0.2f);
  Fixed64 repulsionStrength = 200;

 private:
  Fixed64Vector3 AwayFromBlockedSides(const Cell& cell, const SteeringInput& input) const;
};

// Leads a unit whose cell has become blocked to the middle of a free one.
class FleeObstacleComponent final : public SteeringComponent {
 public:
  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;

  int32_t fleeMaxRadius = 5;  // Cells.

 private:
  Ptr<Cell> NextTargetCell(GridMap& grid, const UnitFacade& unit) const;

  Ptr<Cell> _targetCell;
};

}  // namespace Brask
