// Keeps a group member at its place in the formation.
#pragma once

#include <cstdint>
#include <optional>

#include "battle/world/steering/steering_component.h"
#include "battle/world/steering/steering_timer.h"

namespace Brask {

class Cell;

// Falls silent while the way to the place or to the model unit is blocked, which it checks every 0.2 s.
class SteerForFormationComponent final : public ArrivalBase {
 public:
  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;
  void ExecuteUpdate(Fixed64 deltaTime);

  int32_t sampledCellCount = 2;
  Fixed64 samplingUpdateInterval = Fixed64::FromFloat(0.25f);
  Fixed64 maxFormationRadius = 40;
  Fixed64 restorePosMinDistanceWhenArrived = 1;  // Compared with the squared distance.
  Fixed64 restoreNeedWaitTime = 3;
  Fixed64 restoreCheckTime = 1;  // The game time at which the wait began; 0 while none runs.

 private:
  bool IsDueToReturn(const UnitFacade& unit);
  bool CanKeepFormation() const;
  // The cell at `position`, if the unit can enter it from `from`.
  Ptr<const Cell> StepTo(const Fixed64Vector3& position, const Cell& from) const;
  bool IsWayToModelUnitFree(const Cell& start, const Fixed64Vector3& modelPosition) const;
  bool IsWayToPlaceFree(const Cell& start) const;

  bool _stopped = false;
  Ptr<GridMap> _grid;
  std::optional<Fixed64Vector3> _formationPos;
  SteeringTimer _timer;
};

}  // namespace Brask
