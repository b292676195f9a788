/*
 * Keeps a unit's list of neighbours fresh. Starting puts the unit's agent into the shared
 * neighbour manager, and each due update queries that manager around a predicted point, so
 * OnStartAndEnable must run before the first query.
 */
#include "battle/world/steering/steering_scanner.h"

#include "battle/world/map/game_app.h"
#include "battle/world/steering/distance_comparer.h"
#include "battle/world/unit/unit_facade.h"
#include "core/containers/list_sort.h"
#include "core/math/fixed_math.h"

namespace Brask {

void SteeringScanner::OnStartAndEnable() {
  _units.clear();
  _units.reserve(ColliderAgent::maxNeighbors_);
  ReevaluateState();
  // The tree points at the agent, so a scanner that is enabled again keeps the one that it has.
  RemoveNeighborAgent();
  if (!_agent) _agent = MakeShared<ColliderAgent>(_unitData);
  _game->_colliderNeighborMgr->addAgent(*_agent);
  _agent->position_ = {_unitData->position()->x, _unitData->position()->z};
}

// Keeps the unit itself within reach of the query: a forecast of 10 with a radius of 8 becomes 8.
void SteeringScanner::ReevaluateState() { forecastDistance = FixedMath::Min(forecastDistance, scanRadius); }

void SteeringScanner::ExecuteUpdate(Fixed64 deltaTime) {
  if (_timer.Advance(deltaTime)) ExecuteUpdateKdTree();
}

void SteeringScanner::ExecuteUpdateKdTree() {
  const UnitFacade& self = *_unitData;
  const Fixed64Vector3 position = *self.position();
  const Fixed64Vector3 ahead = position + self.velocity().Normalized() * forecastDistance;
  _agent->position_ = {ahead.x, ahead.z};
  _agent->computeNeighbors(*_game->_colliderNeighborMgr, scanRadius);

  _units.clear();
  for (const auto& [distanceSq, agent] : _agent->agentNeighbors_) {
    const Ptr<UnitFacade> other = agent->Unit();
    // The unit's own agent is in the manager too, so the query can return it.
    if (!other || other == &self) continue;
    if (filterAwayUnitsInSameGroup && self.IsInSameGroupAs(*other)) continue;
    _units.push_back(other.get());
  }
  // Sorts by distance from the unit's real position; the query measured from the point ahead.
  if (sortUnitsWithDistance) ListSort(_units, DistanceComparer(position, DistanceComparer::Order::NearestFirst));
}

void SteeringScanner::RemoveNeighborAgent() {
  if (_agent) _game->_colliderNeighborMgr->removeAgent(*_agent);
}

}  // namespace Brask
