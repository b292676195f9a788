/*
 * Moves a group of units along one shared path, using an extra model unit that stands for the
 * group. A move order clears the old state, then queues a path request or takes a ready path. The
 * answer to a request is only stored when it comes; ExecuteUpdate picks it up, turns the formation
 * if needed and gives the path to the vector field. The same frame step requests the next
 * waypoint's path, reports arrival and replans. Most of this needs _modelUnit and _game, which Add
 * or PrepareForAction sets up first.
 */
#include "battle/world/group/steering_unit_group.h"

#include <memory>
#include <utility>

#include "battle/world/grid/geometry_extensions.h"
#include "battle/world/grid/grid_map.h"
#include "battle/world/group/steer_for_vector_field.h"
#include "battle/world/group/vector_field.h"
#include "battle/world/map/ai_object.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/path/path_service.h"
#include "battle/world/steering/announce.h"
#include "battle/world/steering/steer_for_path.h"
#include "battle/world/steering/steer_to_align.h"
#include "battle/world/steering/steering_controller.h"
#include "battle/world/unit/steerable_unit.h"
#include "core/base/error.h"
#include "core/math/fixed_math.h"
#include "core/math/game_utils.h"

namespace Brask {
namespace {

using Group = DefaultSteeringTransientUnitGroup;
using RequestKind = InternalPathRequest::Type;

bool IsWithin(const Fixed64Vector3& a, const Fixed64Vector3& b, Fixed64 distance) {
  return (a - b).SqrMagnitude() <= FixedMath::Square(distance);
}

}  // namespace

// A group can be dropped while its request is still queued, so the request answers for it.
class Group::GroupPathRequest final : public InternalPathRequest, public INeedPath {
 public:
  Ptr<INeedPath> requester() override { return this; }
  void ConsumePathResult(const Shared<PathResult>& result) override {
    if (const auto alive = group.lock()) alive->ConsumePathResult(result);
  }

  std::weak_ptr<Group> group;
};

Group::DefaultSteeringTransientUnitGroup(int32_t capacity) : DefaultTransientUnitGroup(capacity) {}

// No model unit is made here, because CreateModelUnit needs shared_from_this, which does not work
// inside a constructor. PrepareForAction makes it on the first order.
Group::DefaultSteeringTransientUnitGroup(const std::vector<UnitFacade*>& members)
    : DefaultTransientUnitGroup(members), _groupCog(GetGroupCenterOfGravity()) {}

Ptr<Group> Group::Of(const UnitFacade& unit) {
  auto* group = dynamic_cast<Group*>(unit.transientGroup.get());
  return group && group->count() > 0 ? group : nullptr;
}

Fixed64 Group::Now() const { return _game->_gameTime.GetTimeFixed(); }

// Members

void Group::Add(UnitFacade& member) {
  TransientGroup::Add(member);
  if (_modelUnit) return;
  CreateModelUnit();
  InitializeModelUnitSettings();
  _groupCog = *member.position();
  _currentGrid = _game->_gridMap;
}

void Group::Remove(UnitFacade& member) {
  const auto self = shared_from_this();
  TransientGroup::Remove(member);
  if (count() == 0) {
    CleanupGroup();
  } else if (_currentFormation && _modelUnit && _modelUnit->isAlive) {
    // Offsets depend on the member count: going from 5 members to 4 means asking the formation for
    // four new ones and handing out the places again.
    SetFormation(_currentFormation);
  }
}

void Group::PrepareForAction() {
  TransientGroup::PrepareForAction();
  if (count() == 0) return;
  if (_modelUnit) {
    _modelUnit->transientGroup = shared_from_this();  // It has left if the group was empty in between.
    return;
  }
  CreateModelUnit();
  InitializeModelUnitSettings();
}

void Group::CreateModelUnit() {
  constexpr int32_t kPathPriority = 5;
  const UnitFacade& first = (*this)[0];
  GameApp& game = first.game();
  if (!_game) _game = &game;

  SteerableUnit& unit = game.CreateUnit();
  unit.IsGroupModelUnit = true;
  unit.Initialize(static_cast<int32_t>(game._aiOjbectMgr->GenNextObjId()));
  unit.AddOrientationComponent(std::make_unique<SteerToAlignWithVelocity>(), 0);
  unit.AddSeedComponent(std::make_unique<HumanoidSpeedComponent>());
  auto& path = unit.AddSteerComponent(std::make_unique<SteerForPathComponent>(), kPathPriority);
  auto& controller = unit.AddSteeringController(std::make_unique<SteeringController>(nullptr, &path));
  unit.AddSteerComponent(std::make_unique<SteerForVectorFieldComponent>(controller), kPathPriority);
  unit.OnInitializeFinish();

  _modelSteerableUnit = &unit;
  _modelUnit = &unit.UnitData();
  _modelUnit->SetPosition(Vec3Ref(GetGroupCenterOfGravity()));
  _modelUnit->SetFacing(first.facing());
  unit.Start();
  // The model unit is not in the member list, yet this link holds the group. CleanupGroup has to
  // undo it, or the model unit would keep an empty group alive.
  _modelUnit->transientGroup = shared_from_this();
}

void Group::InitializeModelUnitSettings() {
  _navigationOptions = _modelUnit->pathNavigationOptions();
  _navMessage = MakeShared<UnitNavigationEventMessage>(_modelUnit);
}

void Group::CleanupGroup() {
  _vectorField = nullptr;
  StopInternal();
  if (_modelUnit) Release(*_modelUnit);
}

// Orders

Fixed64Vector3 Group::finalDestination() const {
  if (!_wayPoints.empty()) return *_wayPoints.back();
  if (_currentPath && _currentPath->count() > 0) return *_currentPath->Last().position;
  return nextNodePosition();
}

Fixed64Vector3 Group::nextNodePosition() const {
  const Vec3Ref node = _vectorField ? _vectorField->nextNodePosition() : nullptr;
  return node ? *node : Fixed64Vector3::InvalidValue;
}

void Group::MoveToInternal(const Vec3Ref& position, bool append) {
  if (_blockMoveOrders) return;
  // Only a moving group queues the position, and HandleWaypoints asks for its path later. A
  // stopped group treats an appended order as a new one.
  if (append && !_stopped) {
    _wayPoints.push_back(position);
    return;
  }
  StopInternal();
  RequestPath(position, RequestKind::Normal);
}

void Group::MoveAlongInternal(const Shared<Path>& path, const ReplanCallback& onReplan) {
  if (_blockMoveOrders) return;
  if (!path) throw ArgumentError("path");
  StopInternal();
  SetManualPath(path, onReplan);
}

void Group::SetWaypoints(const std::vector<Vec3Ref>& waypoints) {
  _wayPoints.insert(_wayPoints.end(), waypoints.begin(), waypoints.end());
}

// Forgetting _pendingPathRequest is what cancels a queued request, since ConsumePathResult then no
// longer recognises its answer. The vector field stays, but UpdateVectorField skips it while
// _stopped is true.
void Group::StopInternal() {
  _stopped = true;
  _wayPoints.clear();
  _manualReplan = nullptr;
  _pendingResult = nullptr;
  _currentPath = nullptr;
  _pendingPathRequest = nullptr;
  _updateVFTimePass = UpdateVFTimeInternal;
}

void Group::Stop() {
  StopInternal();
  if (_modelUnit) _modelUnit->Stop();
  DefaultTransientUnitGroup::Stop();
}

void Group::Wait(Fixed64 seconds) {
  _wait = true;
  if (!_game && count() > 0) _game = &(*this)[0].game();
  _waitResumeTime = ResumeTime(seconds, Now(), _waitResumeTime);
  // The units get kUntilResumed instead of the seconds, so the timed end of the wait comes from
  // _waitResumeTime in ExecuteUpdate and they resume together.
  if (_modelUnit) _modelUnit->Wait(kUntilResumed);
  DefaultTransientUnitGroup::Wait(kUntilResumed);
}

void Group::Resume() {
  _wait = false;
  if (_modelUnit) _modelUnit->Resume();
  DefaultTransientUnitGroup::Resume();
}

// Paths

void Group::RequestPath(const Vec3Ref& to, RequestKind type) {
  if (count() == 0) return;
  const auto request = MakeShared<GroupPathRequest>();
  request->from = WalkableStart();
  request->to = to;
  request->pathType = type;
  QueueRequest(request);
}

void Group::RequestPath(const Shared<PathRequestBase>& request) {
  QueueRequest(InternalPathRequest::Internalize<GroupPathRequest>(request));
}

// The model unit is first placed at an average of positions, which can lie on a blocked cell. The
// path then starts at the nearest walkable cell within the escape limit, or at the position itself
// if there is none.
Vec3Ref Group::WalkableStart() const {
  const GridMap& grid = *_game->_gridMap;
  const Vec3Ref& from = _modelUnit->position();
  const auto cell = grid.GetCell(*from, true);
  if (cell && cell->IsWalkableWithClearance(*_modelUnit)) return from;

  const PathFinderOptions& options = _modelUnit->pathFinderOptions();
  const auto escape = GeometryExtensions::GetNearestWalkableCell(grid, *from, *from, false,
                                                                 options.maxEscapeCellDistanceIfOriginBlocked,
                                                                 options.escapeCellSearchOneRound, *_modelUnit);
  return escape ? escape->position : from;
}

void Group::QueueRequest(const Shared<GroupPathRequest>& request) {
  request->group = std::static_pointer_cast<Group>(shared_from_this());
  request->requesterProperties = _modelUnit;
  request->pathFinderOptions = &_modelUnit->pathFinderOptions();
  // Set before the request is queued, so an answer is matched however soon it comes. A newer
  // request takes the older one's place here.
  _pendingPathRequest = request;
  _stopped = false;
  _lastPathRequestTime = Now();
  _game->_gameMapservices->pathService->QueueRequest(request, _modelUnit->pathFinderOptions().pathingPriority);
}

// Only stores the result, so that the path changes at one fixed point in ExecuteUpdate. With
// request A and then B queued, A's answer fails the comparison and B's is kept.
void Group::ConsumePathResult(const Shared<PathResult>& result) {
  if (result->originalRequest != _pendingPathRequest) return;
  _pendingPathRequest = nullptr;
  _pendingResult = result;
}

void Group::ConsumePath() {
  const Shared<PathResult> result = std::exchange(_pendingResult, nullptr);
  if (InternalPathRequest::IsWaypointLeg(*result)) {
    // The waypoint leaves the queue when its result is used, not when its path is requested. This
    // comes before the status check, so a failed leg reports just the waypoints after it as
    // pending.
    const Vec3Ref waypoint = At(_wayPoints, 0);
    _wayPoints.pop_front();
    AnnounceEvent(Event::WaypointReached, *waypoint);
  }
  if (!ProcessAndValidateResult(*result)) return;
  _currentPath = result->path;
  TurnFormationAlongPath();
  SetVectorFieldPath();
}

bool Group::ProcessAndValidateResult(const PathResult& result) {
  if (result.status == PathingStatus::Complete || result.status == PathingStatus::CompletePartial) return true;
  if (result.status == PathingStatus::Failed) LogFailedRequest(result);

  // Copied before Stop clears the queue. The event goes out after Stop, so a new order given by a
  // listener is not wiped out.
  std::vector<Vec3Ref> pendingWaypoints = currentWaypoints();
  Stop();
  const Event event = StopEventFor(result.status);
  if (event != Event::None) AnnounceEvent(event, *result.originalRequest->to, std::move(pendingWaypoints));
  return false;
}

void Group::TurnFormationAlongPath() {
  constexpr Fixed64 kRegroupDegrees = 40;
  if (!_currentFormation || _currentPath->count() < 2) return;
  const Fixed64 facingBefore = _modelUnit->facing();
  // The model unit keeps this facing either way. Turning from 10 to 60 degrees is 50, so the
  // places are handed out again; from 10 to 45 it is 35 and they stay.
  _modelUnit->LookAt(*(*_currentPath)[1].position);
  if (GameUtils::UnsignedTurnAmount(facingBefore, _modelUnit->facing()) >= kRegroupDegrees) {
    SetFormation(_currentFormation);
  }
}

void Group::SetManualPath(const Shared<Path>& path, const ReplanCallback& onReplan) {
  if (!modelUnit()) return;
  if (!path || path->count() == 0) {
    StopInternal();
    return;
  }
  _manualReplan = onReplan;
  _currentPath = path;
  _lastPathRequestTime = Now();
  SetVectorFieldPath();
}

void Group::SetVectorFieldPath() {
  _stopped = false;
  _announcedEndOnce = false;
  // Left true, it would make the next ExecuteUpdate treat the new path as already finished.
  hasArrived = false;
  if (_vectorField) {
    _vectorField->SetNewPath(_currentPath);
  } else {
    _vectorField = _game->_gameMapservices->CreateVectorField(*this, _currentPath);
  }
  _updateVFTimePass = UpdateVFTimeInternal;
}

void Group::AnnounceEvent(Event event, const Fixed64Vector3& destination, std::vector<Vec3Ref> pendingWaypoints) {
  PostNavigationEvent(*_game, *_navMessage, event, destination, std::move(pendingWaypoints));
}

// The frame

void Group::ExecuteUpdate(Fixed64 deltaTime) {
  const auto self = shared_from_this();  // A listener may drop the group.
  if (count() == 0) {
    CleanupGroup();
    return;
  }
  if (_wait && Now() > _waitResumeTime) Resume();
  if (_stopped || _wait || !_modelUnit || !_modelUnit->isAlive) return;

  _groupCog = GetGroupCenterOfGravity();
  _currentGrid = _game->_gridMap;
  // Waypoints come first, since a request made here keeps HandleArrival from ending the movement.
  // Then at most one of three steps runs: a new path goes before arrival, and arrival before a
  // replan.
  HandleWaypoints();
  if (_pendingResult) {
    ConsumePath();
  } else if (hasArrived) {
    HandleArrival();
  } else if (IsFarFromNextNode()) {
    HandlePathReplan();
  }
  UpdateVectorField(deltaTime);
}

void Group::HandleWaypoints() {
  // A waypoint stays in the queue until its path arrives, so without the IsAwaitingPath test it
  // would be requested again each frame.
  if (_wayPoints.empty() || IsAwaitingPath() || !_vectorField) return;
  const Vec3Ref destination = _vectorField->destination();
  if (!destination) return;

  const Fixed64 reach = _navigationOptions.requestNextWaypointDistance;
  const auto isThere = [&](const UnitFacade* unit) {
    return unit->hasArrivedAtDestination || IsWithin(*unit->position(), *destination, reach);
  };
  // One member close by is not enough. With a reach of 2, a member at 1.5 and the centre at 1.8
  // request the next leg; with the centre at 5 and the model unit at 4, the group goes on as
  // before.
  if (std::none_of(members().begin(), members().end(), isThere)) return;
  if (IsWithin(_groupCog, *destination, reach) || isThere(_modelUnit.get())) {
    RequestPath(_wayPoints.front(), RequestKind::Waypoint);
  }
}

void Group::HandleArrival() {
  if (_pendingPathRequest || !_wayPoints.empty()) return;
  StopInternal();
  // The flag is set before the event is posted and cleared by SetVectorFieldPath, so a path
  // reports its end at most once. The event carries the group's centre, not the ordered position.
  if (!std::exchange(_announcedEndOnce, true)) AnnounceEvent(Event::DestinationReached, _groupCog);
}

bool Group::IsFarFromNextNode() const {
  const Fixed64Vector3 node = nextNodePosition();
  const Fixed64 reach = _navigationOptions.nextNodeDistance;
  return node.IsValidValue() && !IsWithin(_groupCog, node, reach) && !IsWithin(*_modelUnit->position(), node, reach);
}

void Group::HandlePathReplan() {
  if (IsAwaitingPath() || !_currentGrid || _navigationOptions.replanMode == ReplanMode::NoReplan) return;
  // With an interval of 0.5 and a request at 10.0, a check at 10.3 returns and one at 10.5 goes
  // on. Dynamic mode also needs a grid change since that request.
  if (Now() - _lastPathRequestTime < _navigationOptions.replanInterval) return;
  if (_navigationOptions.replanMode == ReplanMode::Dynamic &&
      !_currentGrid->HasSectionsChangedSince(*_modelUnit->position(), _lastPathRequestTime)) {
    return;
  }
  ReplanPath();
}

void Group::ReplanPath() {
  if (IsAwaitingPath() || !_currentPath || _currentPath->count() == 0) return;
  const Shared<Path> oldPath = std::exchange(_currentPath, nullptr);
  const Vec3Ref destination = oldPath->Last().position;
  // A copy, because StopInternal clears _manualReplan and may run inside the callback or in
  // SetManualPath.
  if (const ReplanCallback replan = _manualReplan) {
    SetManualPath(replan(*_modelUnit, destination, oldPath), replan);
  } else {
    // Queued without StopInternal, so the remaining waypoints survive and the field keeps the old
    // path until the answer comes.
    RequestPath(destination, RequestKind::Normal);
  }
}

void Group::UpdateVectorField(Fixed64 deltaTime) {
  if (!_vectorField || _stopped) return;
  _updateVFTimePass += deltaTime;
  if (_updateVFTimePass < UpdateVFTimeInternal) return;
  // Counting from 0, frames of 0.2 add up to 0.2, 0.4 and 0.6, so the third one updates the field
  // and the 0.1 left over is dropped.
  _updateVFTimePass = 0;
  const Shared<FunnelVectorField> field = _vectorField;  // A listener to its events may empty the group.
  field->ExecuteUpdate(deltaTime);
}

}  // namespace Brask
