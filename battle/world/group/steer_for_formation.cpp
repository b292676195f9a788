/*
 * Steers a group member towards its place in the formation, in two parts that share state.
 * GetDesiredSteering stores the grid and the current place, then steers there unless stopped.
 * ExecuteUpdate tests on a timer whether that place can be kept and sets the stop flag for the
 * following steering calls. The place is also published on the unit, where the vector field
 * steering reads it.
 */
#include "battle/world/group/steer_for_formation.h"

#include "battle/world/grid/grid_map.h"
#include "battle/world/group/steering_unit_group.h"
#include "battle/world/map/game_app.h"
#include "battle/world/unit/unit_facade.h"
#include "core/math/fixed_math.h"

namespace Brask {

void SteerForFormationComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  constexpr Fixed64 kCatchUpFactor = Fixed64::FromFloat(1.5f);
  UnitFacade& unit = *input.unit;
  // Clearing both first means that an early return leaves the unit without a place, and
  // SteerForVectorFieldComponent then aims at the field's destination.
  unit.formationPos.reset();
  _formationPos.reset();
  _grid = input.grid;
  const auto group = DefaultSteeringTransientUnitGroup::Of(unit);
  if (!_grid || !group) return;
  _formationPos = group->GetFormationPosition(unit.formationIndex);
  // The place is stored even while stopped, because CanKeepFormation needs it to lift the stop
  // again.
  if (!_formationPos || _stopped) return;

  if (unit.hasArrivedAtDestination) {
    if (!IsDueToReturn(unit)) return;
    unit.hasArrivedAtDestination = false;
    restoreCheckTime = 0;
  }

  // A member may go faster than its own maximum to catch up: with a maximum of 5, a desired speed
  // of 4 gives 6 and one of 2 gives 5.
  const Fixed64 speed = FixedMath::Max(kCatchUpFactor * input.desiredSpeed, unit.maximumSpeed());
  unit.formationPos = _formationPos;
  const Fixed64Vector3 acceleration = Arrive(*_formationPos, input, speed);
  // Reaching the place counts as arrival only once the model unit has arrived too; until then the
  // member keeps steering.
  if (hasArrived && group->modelUnit()->hasArrivedAtDestination) {
    unit.hasArrivedAtDestination = true;
    return;
  }
  output.SetDesiredAcceleration(acceleration);
  output.maxAllowedSpeed = speed;
}

// A member that is pushed from its place after arrival stands for a while before it walks back.
bool SteerForFormationComponent::IsDueToReturn(const UnitFacade& unit) {
  constexpr Fixed64 kStandingSpeedSq = Fixed64::FromDouble(1e-4);
  if (unit.position()->DirToXZ(*_formationPos).SqrMagnitude() < restorePosMinDistanceWhenArrived) return false;
  if (unit.velocity().SqrMagnitude() > kStandingSpeedSq) return false;

  const Fixed64 now = _game->_gameTime.GetTimeFixed();
  if (restoreCheckTime == 0) {
    restoreCheckTime = now;
    return false;
  }
  // With the default wait of 3, a wait begun at time 10 is over at 13.
  return now - restoreCheckTime >= restoreNeedWaitTime;
}

void SteerForFormationComponent::ExecuteUpdate(Fixed64 deltaTime) {
  if (enabled && _timer.Advance(deltaTime)) _stopped = !CanKeepFormation();
}

bool SteerForFormationComponent::CanKeepFormation() const {
  const UnitFacade& unit = *_unitData;
  if (!unit.transientGroup || !_grid || !_formationPos) return false;
  const Ptr<UnitFacade> model = unit.transientGroup->modelUnit();
  if (!model || !model->isAlive) return false;
  if ((*model->position() - *unit.position()).SqrMagnitude() > FixedMath::Square(maxFormationRadius)) return false;

  const auto cell = _grid->GetCell(*unit.position());
  // The place's cell is tested straight from the unit's cell here; the ground between them is
  // sampled by IsWayToPlaceFree.
  if (!cell || !cell->IsWalkableWithClearance(unit) || !StepTo(*_formationPos, *cell)) return false;
  return IsWayToModelUnitFree(*cell, *model->position()) && IsWayToPlaceFree(*cell);
}

Ptr<const Cell> SteerForFormationComponent::StepTo(const Fixed64Vector3& position, const Cell& from) const {
  const auto cell = _grid->GetCell(position);
  return cell && cell->IsWalkableFromWithClearance(from, *_unitData) ? cell : nullptr;
}

bool SteerForFormationComponent::IsWayToModelUnitFree(const Cell& start, const Fixed64Vector3& modelPosition) const {
  const Fixed64Vector3 position = *_unitData->position();
  const Fixed64Vector3 way = position.DirToXZ(modelPosition);
  const Fixed64Vector3 step = way.Normalized() * _grid->cellSize();
  // Rounding up makes the last sample reach or pass the model unit: a distance of 5 with cells of
  // 2 gives 3 steps, at 2, 4 and 6. At distance 0 there are no steps and the way is free.
  const int32_t steps = Fixed64::Ceiling(way.Magnitude() / _grid->cellSize()).AsInt();

  Ptr<const Cell> cell = &start;
  // Each cell must be enterable from the one before it, and the first failure ends the walk with
  // null.
  for (int32_t k = 1; k <= steps && cell; ++k) cell = StepTo(position + step * k, *cell);
  return static_cast<bool>(cell);
}

bool SteerForFormationComponent::IsWayToPlaceFree(const Cell& start) const {
  const Fixed64Vector3 position = *_unitData->position();
  const Fixed64Vector3 way = position.DirToXZ(*_formationPos);
  const Fixed64Vector3 step = way.Normalized() * _grid->cellSize();
  const Fixed64 reach = way.Magnitude() + _unitData->radius();

  // Looks just a few cells ahead, each tested from the start cell. At distance 3, radius 0.5 and
  // cell size 2, the reach is 3.5, so the point at 2 is sampled and the one at 4 is not.
  for (int32_t k = 1; k <= sampledCellCount && k * _grid->cellSize() < reach; ++k) {
    if (!StepTo(position + step * k, start)) return false;
  }
  return true;
}

}  // namespace Brask
