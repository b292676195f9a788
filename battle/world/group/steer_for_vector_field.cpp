/*
 * Steers a unit by its group's vector field. The model unit seeks the path's nodes, while a member
 * seeks along the direction of the cell it stands on. A member on a cell without a direction tries
 * the neighbouring cells and then requests a path of its own, pausing until the callbacks settle
 * the request. A solo path ends when the field gives a direction again or the group gets a new
 * path. The stop flag, set on the model unit's arrival or after a failed request, is cleared by a
 * new path as well.
 */
#include "battle/world/group/steer_for_vector_field.h"

#include <utility>

#include "battle/world/grid/geometry_extensions.h"
#include "battle/world/grid/grid_map.h"
#include "battle/world/group/steering_unit_group.h"
#include "battle/world/group/vector_field.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/path/path_service.h"
#include "battle/world/steering/distance_comparer.h"
#include "battle/world/steering/steering_controller.h"
#include "battle/world/unit/unit_facade.h"
#include "core/math/fixed_math.h"

namespace Brask {

using FixedMath::Square;

void SteerForVectorFieldComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  if (_requestedPath) {
    output.SetPause(true);
    return;
  }
  const UnitFacade& unit = *input.unit;
  const auto group = DefaultSteeringTransientUnitGroup::Of(unit);
  if (!group || !input.grid) return;
  const Shared<FunnelVectorField> field = group->vectorField();
  const auto cell = input.grid->GetCell(*unit.position());
  if (!field || !field->nextNodePosition() || !cell) return;

  // This comes before the stop and arrival test, because a new path has to wake a unit that had
  // stopped or arrived.
  if (field->currentPath() != _currentPath) TakePath(field->currentPath());
  if (_stopped || unit.hasArrivedAtDestination) return;

  const bool isModelUnit = group->modelUnit() == &unit;
  const Fixed64Vector3 direction = field->GetFieldCellAtPos(*cell).direction;
  if (!isModelUnit && direction.IsZero()) {
    if (_enabledSoloPath) {
      // On a solo path this component adds no acceleration of its own and just allows full speed.
      output.maxAllowedSpeed = unit.maximumSpeed();
    } else {
      HandleMissingVectorFromField(*cell, *field, input, output);
    }
    return;
  }

  TakeNextNode(*field->nextNodePosition(), isModelUnit);
  if (_enabledSoloPath) EndSoloPath();
  const Fixed64Vector3 acceleration =
      isModelUnit ? SteerModelUnit(*group, input) : SteerMember(*group, direction, input);
  if (!acceleration.IsZero()) output.SetDesiredAcceleration(acceleration);
}

void SteerForVectorFieldComponent::TakePath(const Shared<Path>& path) {
  _currentPath = path;
  _remainingSquaredDistance = path->CalculateSquaredLength();
  _endOfResolvedPath = *path->Last().position;
  _stopped = false;
  _unitData->hasArrivedAtDestination = false;
  if (_enabledSoloPath) EndSoloPath();
}

void SteerForVectorFieldComponent::TakeNextNode(const Fixed64Vector3& node, bool isModelUnit) {
  // The same node comes back on many calls, and its leg may be deducted only once.
  if (node == _nextPoint) return;
  // The distance is kept in squares, leg by leg: a leg of 3 takes off 9.
  _remainingSquaredDistance -= (_nextPoint - node).SqrMagnitude();
  _nextPoint = node;
  const Fixed64Vector3 way = _unitData->position()->DirToXZ(node);
  // A node within a distance of 1 leaves the facing as it was.
  if (isModelUnit && way.SqrMagnitude() > 1) _unitData->modelTargetFacing = UnitFacade::FacingOf(way);
}

Fixed64Vector3 SteerForVectorFieldComponent::SteerModelUnit(DefaultSteeringTransientUnitGroup& group,
                                                            const SteeringInput& input) {
  const Fixed64 slowingSq = Square(slowingDistance);
  // Being near the end is not enough, since a winding path can pass close to its end with a long
  // way still to go. The remaining distance or the final approach must confirm it.
  const bool isSlowing = _unitData->position()->DirToXZ(_endOfResolvedPath).SqrMagnitude() < slowingSq &&
                         (_remainingSquaredDistance < slowingSq || group.vectorField()->isOnFinalApproach());
  if (!isSlowing) return SeekWithVectorFieldVector(_nextPoint, input);

  const Fixed64Vector3 acceleration = Arrive(_nextPoint, input);
  if (hasArrived) {
    group.hasArrived = true;
    _stopped = true;
    // Members in formation wait for this flag on the model unit before they count as arrived
    // themselves.
    _unitData->hasArrivedAtDestination = true;
  }
  return acceleration;
}

Fixed64Vector3 SteerForVectorFieldComponent::SteerMember(const DefaultSteeringTransientUnitGroup& group,
                                                         const Fixed64Vector3& direction, const SteeringInput& input) {
  UnitFacade& unit = *_unitData;
  const auto place = group.GetFinalFormationPosition(unit.formationIndex);
  // The final place is used only while SteerForFormationComponent publishes a current one; a
  // member that has lost its place heads for the common destination.
  const Fixed64Vector3 target = place && unit.formationPos ? *place : *group.vectorField()->destination();
  // With a radius of 0.5, an arrivalDistance of 0.5 and the default margin of 2, a member has
  // arrived when it is closer than 3.
  if (target.DirToXZ(*unit.position()).SqrMagnitude() < Square(unit.radius() + arrivalDistance + arrivalRadiusMargin)) {
    // The stop flag stays unset, so the member is steered again if the formation steering clears
    // its arrival.
    unit.hasArrivedAtDestination = true;
    return Fixed64Vector3::zero;
  }
  // The direction is an offset from the unit, not a point on the map.
  return SeekWithVectorFieldVector(*unit.position() + direction, input);
}

Fixed64Vector3 SteerForVectorFieldComponent::SeekWithVectorFieldVector(const Fixed64Vector3& point,
                                                                       const SteeringInput& input) {
  if (autoCalculateSlowingDistance) CalculateRequiredSlowingDistance(input);
  return Seek(point, input);
}

void SteerForVectorFieldComponent::HandleMissingVectorFromField(const Cell& cell, const FunnelVectorField& field,
                                                                const SteeringInput& input, SteeringOutput& output) {
  const UnitFacade& unit = *input.unit;
  // The ring stays filled after this call, because FindStartCell falls back on it when the first
  // path request fails.
  _neighbours.Clear();
  input.grid->GetConcentricNeighbours(cell, 1, _neighbours);
  _neighbours.Sort(DistanceComparer(*unit.position(), DistanceComparer::Order::NearestFirst));

  for (const Ptr<Cell> neighbour : _neighbours) {
    if (!neighbour->IsWalkableWithClearance(unit) || neighbour->position->y > unit.position()->y) continue;
    if (field.GetFieldCellAtPos(*neighbour).direction.sqrMagnitude() == 0) continue;
    output.maxAllowedSpeed = unit.maximumSpeed();
    output.SetDesiredAcceleration(Seek(*neighbour->position, input));
    return;
  }
  // Reached when no neighbour will do. A unit that can't move asks for nothing and tries the ring
  // again on the next call.
  if (unit.isMovable) RequestPath(field.destination(), input);
}

// Solo paths

void SteerForVectorFieldComponent::StartSoloPath() {
  _steeringController.StartSoloPath();
  _enabledSoloPath = true;
}

void SteerForVectorFieldComponent::EndSoloPath() {
  _steeringController.EndSoloPath();
  _enabledSoloPath = false;
}

void SteerForVectorFieldComponent::RequestPath(const Vec3Ref& destination, const SteeringInput& input) {
  QueuePathRequest(input.unit->position(), destination, [this](const auto& result) { OnFirstResult(*result); });
}

void SteerForVectorFieldComponent::QueuePathRequest(const Vec3Ref& from, const Vec3Ref& to,
                                                    CallbackPathRequest::Callback callback) {
  // Set before queueing, so that a callback run during QueueRequest could still clear it.
  _requestedPath = true;
  const auto request = _unitData->CreatePathRequest(to, std::move(callback));
  request->from = from;
  _game->_gameMapservices->pathService->QueueRequest(request, _unitData->pathFinderOptions().pathingPriority);
}

// A failed first search is repeated once from a walkable cell near the unit, with the same goal.
// The unit stays paused throughout, as the request flag is cleared only by following a path or
// giving up.
void SteerForVectorFieldComponent::OnFirstResult(const PathResult& result) {
  if (result.status == PathingStatus::Complete) {
    FollowPath(result.path);
  } else if (const auto start = FindStartCell()) {
    QueuePathRequest(start->position, result.originalRequest->to,
                     [this](const auto& second) { OnSecondResult(*second); });
  } else {
    GiveUpSoloPath();
  }
}

void SteerForVectorFieldComponent::OnSecondResult(const PathResult& result) {
  if (result.status != PathingStatus::Complete) {
    GiveUpSoloPath();
    return;
  }
  // The second search began at a nearby cell, so the unit's own position has to be added to the
  // path.
  result.path->Push(PathNode::Position(_unitData->position()));
  FollowPath(result.path);
}

Ptr<Cell> SteerForVectorFieldComponent::FindStartCell() const {
  const UnitFacade& unit = *_unitData;
  const Fixed64Vector3 position = *unit.position();
  const auto nearest =
      GeometryExtensions::GetNearestWalkableCell(*_game->_gridMap, position, position, true, 1, true, unit);
  if (nearest) return nearest;
  // The ring is still in the order sorted for the unit's position when its direction was missing,
  // so the nearest cell from then comes first.
  for (const Ptr<Cell> neighbour : _neighbours) {
    if (neighbour->IsWalkableWithClearance(unit)) return neighbour;
  }
  return nullptr;
}

void SteerForVectorFieldComponent::FollowPath(const Shared<Path>& path) {
  _unitData->MoveAlong(path);
  // Lifts the pause. With the solo flag set next, GetDesiredSteering leaves a member without a
  // direction to its own path.
  _requestedPath = false;
  StartSoloPath();
}

void SteerForVectorFieldComponent::GiveUpSoloPath() {
  _requestedPath = false;
  // The unit then gets no steering from here until TakePath sees a new group path.
  _stopped = true;
}

}  // namespace Brask
