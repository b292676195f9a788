#include "battle/world/steering/steer_for_path.h"

#include <utility>

#include "battle/world/grid/grid_map.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/path/path_service.h"
#include "battle/world/path/path_smoother.h"
#include "battle/world/steering/announce.h"
#include "battle/world/steering/path_result_processor.h"
#include "battle/world/unit/unit_facade.h"
#include "core/base/error.h"
#include "core/containers/list_sort.h"
#include "core/math/fixed_math.h"

namespace Brask {

using RequestKind = InternalPathRequest::Type;

void SteerForPathComponent::Awake() {
  ArrivalBase::Awake();
  _navMessage = MakeShared<UnitNavigationEventMessage>(_unitData);
  _pathSettings = &_unitData->pathNavigationOptions();
}

std::vector<Vec3Ref> SteerForPathComponent::currentWaypoints() const {
  std::vector<Vec3Ref> waypoints;
  for (int32_t i = 0; i < _wayPoints.count(); ++i) waypoints.push_back(_wayPoints[i]);
  return waypoints;
}

Fixed64Vector3 SteerForPathComponent::finalDestination() const {
  if (_wayPoints.count() > 0) return *_wayPoints.last();
  if (_currentPath && _currentPath->count() > 0) return *_currentPath->Last().position;
  return nextNodePosition();
}

Fixed64Vector3 SteerForPathComponent::nextNodePosition() const {
  return _currentDestination ? *_currentDestination->position : Fixed64Vector3::InvalidValue;
}

// Orders

void SteerForPathComponent::MoveTo(const Vec3Ref& position, bool append) {
  if (_blockMoveOrders) return;
  if (append && !_stopped) {
    _wayPoints.AddWaypoint(position, false);
  } else {
    StartOrder(position);
  }
}

void SteerForPathComponent::MoveTo(const Vec3Ref& position, const std::vector<Vec3Ref>& via) {
  if (_blockMoveOrders) return;
  StartOrder(via.empty() ? position : via.front());
  for (int32_t i = 1; i < Count(via); ++i) _wayPoints.AddWaypoint(via[i], false);
  if (!via.empty()) _wayPoints.AddWaypoint(position, false);
}

void SteerForPathComponent::StartOrder(const Vec3Ref& firstWaypoint) {
  StopInternal();
  _wayPoints.AddWaypoint(firstWaypoint, true);
  _lastNavigationEvent = Event::None;
  RequestPath(_unitData->position(), firstWaypoint, RequestKind::Normal);
}

void SteerForPathComponent::MoveAlong(const Shared<Path>& path, const ReplanCallback& onReplan) {
  if (!path) throw ArgumentError("path");
  StopInternal();
  _lastNavigationEvent = Event::None;
  SetManualPath(path, onReplan);
}

void SteerForPathComponent::SetManualPath(const Shared<Path>& path, const ReplanCallback& onReplan) {
  if (!path || path->count() == 0) {
    StopInternal();
    return;
  }
  _stop = false;
  _stopped = false;
  _arrivalEvent = Event::DestinationReached;
  _manualReplan = onReplan;
  for (int32_t i = 0; i < path->count() - 1; ++i) {
    if ((*path)[i].isWaypoint) _wayPoints.AddWaypoint((*path)[i].position, false);
  }
  _wayPoints.AddWaypoint(path->Last().position, true);
  SetPath(path, false);
  _lastPathRequestTime = _game->_gameTime.GetTimeFixed();
}

void SteerForPathComponent::Stop() {
  _lastNavigationEvent = Event::StoppedByRequest;
  _stop = true;
}

void SteerForPathComponent::StopInternal() {
  DecayPendingRequest();
  _stopped = true;
  _wayPoints.Clear();
  _pendingPathRequest = nullptr;
  _pendingResult = nullptr;
  _currentPath = nullptr;
  _manualReplan = nullptr;
  _currentDestination.reset();
}

// Requests

void SteerForPathComponent::RequestPath(const Vec3Ref& from, const Vec3Ref& to, RequestKind type) {
  const auto request = MakeShared<InternalPathRequest>();
  request->from = from;
  request->to = to;
  request->pathType = type;
  request->pathFinderOptions = &_unitData->pathFinderOptions();
  if (type == RequestKind::Normal) request->via = _wayPoints.GetViaPoints();
  QueueRequest(request);
}

void SteerForPathComponent::RequestPath(const Shared<PathRequestBase>& request) {
  QueueRequest(InternalPathRequest::Internalize(request));
}

void SteerForPathComponent::QueueRequest(const Shared<InternalPathRequest>& request) {
  request->SetRequester(this);
  request->requesterProperties = _unitData;
  request->timeStamp = _game->_gameTime.GetTimeFixed();
  DecayPendingRequest();
  _pendingPathRequest = request;
  _stop = false;
  _stopped = false;
  _game->_gameMapservices->pathService->QueueRequest(request, _unitData->pathFinderOptions().pathingPriority);
}

void SteerForPathComponent::DecayPendingRequest() {
  if (_pendingPathRequest) _pendingPathRequest->SetHasDecayed(true);
}

void SteerForPathComponent::HandlePathReplan() {
  if (!_currentGrid || _pathSettings->replanMode == ReplanMode::NoReplan) return;
  if (_game->_gameTime.GetTimeFixed() - _lastPathRequestTime < _pathSettings->replanInterval) return;
  // The grid writes its own height into the unit's position here.
  if (_pathSettings->replanMode == ReplanMode::Dynamic &&
      !_currentGrid->HasSectionsChangedSince(*_unitData->position(), _lastPathRequestTime)) {
    return;
  }
  ReplanPath();
}

void SteerForPathComponent::ReplanPath() {
  if (_stopped || _pendingPathRequest) return;
  if (!_manualReplan) {
    RequestPath(_unitData->position(), _wayPoints.desiredEndOfPath(), RequestKind::Normal);
    return;
  }
  const ReplanCallback replan = _manualReplan;
  const Vec3Ref node = _currentDestination ? _currentDestination->position : nullptr;
  const Shared<Path> path = replan(*_unitData, node, _currentPath);
  _wayPoints.Clear();
  SetManualPath(path, replan);
}

// Results

void SteerForPathComponent::RegisterPathResultsProcessor(Shared<IProcessPathResults> processor) {
  _resultProcessors.push_back(std::move(processor));
  ListSort(_resultProcessors,
           [](const auto& a, const auto& b) { return Compare(a->processingOrder, b->processingOrder); });
}

void SteerForPathComponent::ConsumePathResult(const Shared<PathResult>& result) {
  if (_stopped || result->originalRequest != _pendingPathRequest) return;
  _pendingPathRequest = nullptr;
  _pendingResult = result;
}

void SteerForPathComponent::ConsumeResult() {
  const Shared<PathResult> result = std::exchange(_pendingResult, nullptr);
  if (_pendingPathRequest) return;
  const bool isWaypointLeg = InternalPathRequest::IsWaypointLeg(*result);
  if (!isWaypointLeg) _lastPathRequestTime = result->originalRequest->timeStamp;
  if (ProcessAndValidateResult(*result, isWaypointLeg)) SetPath(result->path, isWaypointLeg);
}

bool SteerForPathComponent::ProcessAndValidateResult(const PathResult& result, bool isWaypointLeg) {
  _wayPoints.frozen = false;
  for (int32_t i = 0; i < Count(_resultProcessors); ++i) {
    if (_resultProcessors[i]->HandleResult(result, *this)) return result.status == PathingStatus::Complete;
  }

  const bool isPartial = result.status == PathingStatus::CompletePartial;
  const PathingStatus status = isPartial ? Required(result.innerResult).status : result.status;
  if (status == PathingStatus::Complete) {
    _arrivalEvent = Event::DestinationReached;
    return true;
  }
  if (status == PathingStatus::Failed) {
    StopInternal();
    LogFailedRequest(result);
  } else if (const Event event = StopEventFor(status); event != Event::None) {
    _arrivalEvent = event;
  }

  // The unit finishes what path it has, asks for no further leg, and announces the failure at the end.
  _wayPoints.frozen = true;
  if (!isPartial && !isWaypointLeg) StopAndAnnounceArrival();
  return isPartial;
}

void SteerForPathComponent::SetPath(const Shared<Path>& path, bool isWaypointLeg) {
  _endOfResolvedPath = path->Last().position;
  _currentGrid = _game->_gridMap;
  if (isWaypointLeg) {
    _remainingPathDistance += path->CalculateLength();
    _currentPath = Path::AppendSegment(_currentPath, path);
  } else if (TrimPath(*path)) {
    _currentPath = path;
    _remainingPathDistance = path->CalculateLength();
    _currentDestination = path->Pop();
    _curPlannedDirection = DirectionToCurrentNode();
  } else {
    RequestPath(_unitData->position(), _wayPoints.desiredEndOfPath(), RequestKind::Normal);
    _currentPath = nullptr;
    return;
  }
  _unitData->hasArrivedAtDestination = false;
}

// Drops the start of a path that the unit has left behind while it was being found. False when none of it is in reach.
bool SteerForPathComponent::TrimPath(Path& path) const {
  const Fixed64 distanceSq = _unitData->position()->DirToXZ(*path.Peek().position).SqrMagnitude();
  if (distanceSq < FixedMath::Square(_pathSettings->nextNodeDistance)) return true;

  DropPassedViaPoints(path);
  const int32_t best = FarthestDirectNode(path);
  if (best < 0) return false;
  path.Truncate(best);
  return true;
}

void SteerForPathComponent::DropPassedViaPoints(Path& path) const {
  int32_t viaPointsAhead = _wayPoints.viaPointsCount();
  for (int32_t i = path.count() - 2; i >= 0; --i) {
    if (!path[i].isWaypoint) continue;
    if (viaPointsAhead == 0) {
      path.Truncate(i + 1);
      return;
    }
    --viaPointsAhead;
  }
}

// The last node of the first run that the unit can walk straight to, looking no further than a waypoint; or -1.
int32_t SteerForPathComponent::FarthestDirectNode(const Path& path) const {
  const UnitFacade& unit = *_unitData;
  int32_t best = -1;
  for (int32_t i = 0; i < path.count(); ++i) {
    const PathNode& node = path[i];
    const bool isOnGrid = _currentGrid->Contains(*node.position);
    if (isOnGrid && PathSmoother::CanReducePath(*node.position, *unit.position(), unit, _currentGrid->cellMatrix(),
                                                *_game->_gameMapservices->cellCostStrategy)) {
      best = i;
    } else if (best >= 0) {
      break;
    }
    if (isOnGrid && node.isWaypoint) break;
  }
  return best;
}

// Following

void SteerForPathComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  if (_stopped) return;
  if (_stop) {
    StopInternal();
    return;
  }
  if (!ResolveNextPoint()) return;

  if (_wayPoints.hasPendingWaypoint() && !_pendingPathRequest &&
      _remainingTotalDistance < slowingDistance + _pathSettings->requestNextWaypointDistance) {
    RequestPath(_endOfResolvedPath, _wayPoints.NextWaypoint(), RequestKind::Waypoint);
  }
  HandlePathReplan();
  if (!_currentDestination) return;  // A replan callback has ended the path.

  if (Arrive(*_currentDestination->position, _remainingTotalDistance, input, output) && !_pendingPathRequest) {
    _unitData->hasArrivedAtDestination = true;
    StopAndAnnounceArrival();
  }
}

bool SteerForPathComponent::ResolveNextPoint() {
  if (_pendingResult) ConsumeResult();
  if (!_currentPath) return false;

  const Fixed64Vector3 direction = DirectionToCurrentNode();
  const Fixed64 distance = direction.Magnitude();
  _remainingTotalDistance = _remainingPathDistance + distance;
  if (_currentPath->count() == 0) return true;
  if (distance > _pathSettings->nextNodeDistance &&
      (strictPathFollowing || Fixed64Vector3::Dot(_curPlannedDirection, direction) > 0)) {
    return true;
  }

  AdvanceToNextNode();
  if (!_currentDestination) return false;  // A listener has given a new order.
  _curPlannedDirection = DirectionToCurrentNode();
  return true;
}

void SteerForPathComponent::AdvanceToNextNode() {
  const PathNode reached = std::exchange(Required(_currentDestination), _currentPath->Pop());
  _remainingPathDistance -= Fixed64Vector3::Distance(*reached.position, *_currentDestination->position);
  if (reached.isWaypoint) {
    _wayPoints.ConsumeViaPoint();
    AnnounceEvent(Event::WaypointReached, *reached.position);
  } else if (_pathSettings->announceAllNodes) {
    AnnounceEvent(Event::NodeReached, *reached.position);
  }
}

Fixed64Vector3 SteerForPathComponent::DirectionToCurrentNode() const {
  return _unitData->position()->DirToXZ(*Required(_currentDestination).position);
}

// Events

void SteerForPathComponent::StopAndAnnounceArrival() {
  Fixed64Vector3 destination;
  std::vector<Vec3Ref> pending;
  if (_arrivalEvent == Event::DestinationReached && _currentDestination) {
    destination = *_currentDestination->position;
  } else if (_wayPoints.count() > 0) {
    pending = _wayPoints.GetPending();
    destination = *At(pending, 0);
  }
  StopInternal();
  AnnounceEvent(_arrivalEvent, destination, std::move(pending));
}

void SteerForPathComponent::AnnounceEvent(Event event, const Fixed64Vector3& destination,
                                          std::vector<Vec3Ref> pendingWaypoints) {
  _lastNavigationEvent = event;
  PostNavigationEvent(*_game, *_navMessage, event, destination, std::move(pendingWaypoints));
}

}  // namespace Brask
