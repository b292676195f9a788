// Keeps the list of nearby units that the neighbour-aware behaviours read.
#pragma once

#include <vector>

#include "battle/world/container/component_base.h"
#include "battle/world/container/neighbour_tree.h"
#include "battle/world/steering/steering_timer.h"

namespace Brask {

class UnitFacade;

// Joins the neighbour tree when it starts, and queries it every 0.2 s around a point ahead of the unit.
class SteeringScanner final : public ComponentBase {
 public:
  void OnStartAndEnable() override;
  void ReevaluateState();
  void ExecuteUpdate(Fixed64 deltaTime);
  void ExecuteUpdateKdTree();
  void RemoveNeighborAgent();

  const std::vector<UnitFacade*>& units() const { return _units; }

  Fixed64 scanInterval = Fixed64::FromFloat(0.2f);
  Fixed64 scanRadius = 8;
  Fixed64 forecastDistance = 1;
  bool sortUnitsWithDistance = true;
  bool filterAwayUnitsInSameGroup = false;

 private:
  std::vector<UnitFacade*> _units;
  Shared<ColliderAgent> _agent;
  SteeringTimer _timer;
};

}  // namespace Brask
