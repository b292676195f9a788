/*
 * Turns the ground around a unit into a push: by sampling heights on four sides, by summing pushes
 * from blocked neighbour cells, or by seeking a free cell. Without a grid all three stay silent.
 * Containment needs Start before its first step, since that loads the height limits and widens the
 * buffer. The flight from obstacles carries its target cell from step to step, so its answer
 * depends on earlier ones.
 */
#include "battle/world/steering/steer_for_terrain.h"

#include "battle/world/grid/geometry_extensions.h"
#include "battle/world/grid/grid_map.h"
#include "battle/world/unit/unit_facade.h"
#include "core/math/fixed_math.h"

namespace Brask {

using FixedMath::Square;

void SteerForContainmentComponent::Start() {
  SteeringComponent::Start();
  _heightCaps = _unitData->heightNavigationCapability();
  // IsBadGround measures from the unit's centre, so the radius has to be included: a radius of 0.5
  // turns 0.3 into 0.8.
  bufferDistance += _unitData->radius();
}

void SteerForContainmentComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  if (!input.grid || !input.unit->isGrounded()) return;
  const Fixed64Vector3 alongX = RetreatAlong(Fixed64Vector3::right, input);
  const Fixed64Vector3 alongZ = RetreatAlong(Fixed64Vector3::forward, input);
  const Fixed64Vector3 retreat = alongX + alongZ;
  // Normalising keeps a retreat from a corner, with a length of about 1.41, no stronger than one
  // from a single side.
  if (!retreat.IsZero()) output.SetDesiredAcceleration(retreat.Normalized() * input.maxAcceleration);
}

Fixed64Vector3 SteerForContainmentComponent::RetreatAlong(const Fixed64Vector3& axis,
                                                          const SteeringInput& input) const {
  // The positive side is tested first, so bad ground on both sides still gives -axis.
  if (IsBadGround(axis, input)) return -axis;
  return IsBadGround(-axis, input) ? axis : Fixed64Vector3::zero;
}

bool SteerForContainmentComponent::IsBadGround(const Fixed64Vector3& direction, const SteeringInput& input) const {
  const Fixed64Vector3 point = *input.unit->position() + direction * bufferDistance;
  Fixed64 height;
  if (!GeometryExtensions::TrySampleHeight(*input.grid, point, height)) return true;
  const Fixed64 rise = height - input.unit->basePosition().y;
  // With a drop limit of 1 and a climb limit of 0.5, a unit standing at 3 accepts ground from 2 to
  // 3.5.
  return -rise > _heightCaps.maxDropHeight || rise > _heightCaps.maxClimbHeight;
}

void SteerForBlockedCellRepulsionComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  const UnitFacade& unit = *input.unit;
  if (!input.grid || !unit.isGrounded()) return;
  const auto cell = input.grid->GetCell(*unit.position());
  if (!cell) return;

  // Inside a blocked cell the push leads outward from its centre; exactly on the centre it is zero
  // and nothing is output.
  const Fixed64Vector3 away = cell->IsWalkableWithClearance(unit) ? AwayFromBlockedSides(*cell, input)
                                                                  : cell->position->DirToXZ(*unit.position());
  if (!away.IsZero()) output.SetDesiredAcceleration(away.Normalized() * repulsionStrength);
}

Fixed64Vector3 SteerForBlockedCellRepulsionComponent::AwayFromBlockedSides(const Cell& cell,
                                                                           const SteeringInput& input) const {
  constexpr VectorXZ kSides[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  const UnitFacade& unit = *input.unit;
  // Measured from a neighbour's centre, hence the half cell. Radius 0.5, margin 0.2 and cell size
  // 2 reach 1.7, so a unit in the middle of its cell, 2 away, is not pushed.
  const Fixed64 reachSq = Square(unit.radius() + radiusMargin + input.grid->cellSize() / 2);
  Fixed64Vector3 sum;
  for (const VectorXZ& side : kSides) {
    const auto neighbour = cell.GetNeighbour(side);
    if (!neighbour) continue;
    const Fixed64Vector3 away = neighbour->position->DirToXZ(*unit.position());
    if (away.SqrMagnitude() < reachSq && !neighbour->IsWalkableFromWithClearance(cell, unit)) sum += away;
  }
  return sum;
}

void FleeObstacleComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  _targetCell = input.grid ? NextTargetCell(*input.grid, *input.unit) : nullptr;
  if (!_targetCell) return;
  output.SetDesiredAcceleration(Seek(*_targetCell->position, input));
  output.maxAllowedSpeed = input.unit->maximumSpeed();
}

Ptr<Cell> FleeObstacleComponent::NextTargetCell(GridMap& grid, const UnitFacade& unit) const {
  const Fixed64Vector3 position = *unit.position();
  const Ptr<Cell> cell = grid.GetCell(position, true);
  if (cell->IsWalkableWithClearance(unit)) {
    // The unit fits inside while its centre is near enough to the cell's: at cell size 2 and
    // radius 0.4, within 0.6. Until then a flight goes on to the middle of this free cell; without
    // a flight under way the unit is left alone.
    const bool isWhollyInside =
        position.DirToXZ(*cell->position).SqrMagnitude() <= Square(grid.cellSize() / 2 - unit.radius());
    return _targetCell && !isWhollyInside ? cell : nullptr;
  }
  // An earlier choice is kept, which avoids a new search on each step, unless the unit stands in
  // that very cell and it is blocked.
  if (_targetCell && _targetCell != cell) return _targetCell;
  return GeometryExtensions::GetNearestWalkableCell(grid, position, position, true, fleeMaxRadius, true, unit);
}

}  // namespace Brask
