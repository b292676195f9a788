// Chasing and fleeing another unit.
#pragma once

#include "battle/world/steering/steering_component.h"

namespace Brask {

// Walks up to the target while it is within `awarenessRadius`; 0 or less means at any distance.
class SteerForSeekComponent final : public ArrivalBase {
 public:
  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;
  void Stop() override { target = nullptr; }

  Ptr<UnitFacade> target;
  Fixed64 awarenessRadius = 10;
};

// Runs from the target while it is within `awarenessRadius`; 0 or less means at any distance.
class SteerForFleeComponent final : public SteeringComponent {
 public:
  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;
  void Stop() override { target = nullptr; }

  Ptr<UnitFacade> target;
  Fixed64 awarenessRadius = 10;
};

}  // namespace Brask
