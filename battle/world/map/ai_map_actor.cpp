/*
 * Assembles an actor from a steerable unit and, if it uses physics and path finding, a dynamic
 * obstacle and a physics body, and turns orders such as walk, charge or stop into settings on
 * these parts. In a frame UpdateLogical moves the unit and refreshes its blocking;
 * SyncPhysicsPosition then picks the body's or the unit's position and hands it to AIMapSvc, which
 * brings the cell and vision field into line. The methods reach through _steerUnit without a
 * check, so CreateSteerableUnit has to come first.
 */
#include "battle/world/map/ai_map_actor.h"

#include <array>
#include <memory>

#include "battle/world/map/ai_map_svc.h"
#include "battle/world/map/game_app.h"
#include "battle/world/path/path_options.h"
#include "battle/world/physics/physics_world.h"
#include "battle/world/steering/steer_for_path.h"
#include "battle/world/steering/steer_for_point.h"
#include "battle/world/steering/steer_to_align.h"
#include "battle/world/steering/steering_scanner.h"
#include "battle/world/unit/dynamic_obstacle.h"
#include "battle/world/unit/speed_component.h"
#include "battle/world/unit/steerable_unit.h"

namespace Brask {
namespace {

constexpr Fixed64 kAcceleration = 100;
constexpr Fixed64 kChargeAcceleration = 200;
constexpr Fixed64 kMaxAngularSpeed = 10;

constexpr Fixed64 kWalkArrivalDistance = Fixed64::FromDouble(0.2);
constexpr Fixed64 kRunArrivalDistance = Fixed64::FromDouble(0.4);
constexpr Fixed64 kChargeArrivalDistance = 1;

constexpr int32_t kAlignWithVelocityPriority = 0;
constexpr int32_t kAlignWithTargetPriority = 1;
constexpr int32_t kMovePriority = 5;

constexpr Fixed64 kScanRadius = 4;
constexpr Fixed64 kObstacleMargin = Fixed64::FromDouble(0.1);
constexpr Fixed64 kWaitForEver = -1;

// Squared speeds up to which an actor blocks its cells, and up to which it ignores its physics body.
constexpr Fixed64 kBlockingSqrSpeed = 1;
constexpr Fixed64 kStandingSqrSpeed = Fixed64::FromDouble(0.01);

void SetAcceleration(SpeedComponent& speed, Fixed64 acceleration) {
  speed.SetMaxAcceleration(acceleration);
  speed.SetMaxDeceleration(acceleration);
}

// Null when the unit's speed component is of another kind, so callers must test the result.
template <class Kind>
Ptr<Kind> SpeedOfKind(const SteerableUnit& unit) {
  return dynamic_cast<Kind*>(unit.SpeedComponent().get());
}

void AddSteering(SteerableUnit& unit, bool findsPaths) {
  auto& speed = unit.AddSeedComponent(std::make_unique<HumanoidSpeedComponent>());
  SetAcceleration(speed, kAcceleration);
  speed.SetMaximumAngularSpeed(kMaxAngularSpeed);

  unit.AddOrientationComponent(std::make_unique<SteerToAlignWithVelocity>(), kAlignWithVelocityPriority);
  unit.AddOrientationComponent(std::make_unique<SteerToAlignWithTarget>(), kAlignWithTargetPriority);
  // One of the two movers is added, never both, which is why SetToWalk and SetRunning test
  // SteerForPath() before they set an arrival distance.
  if (findsPaths) {
    unit.AddSteerComponent(std::make_unique<SteerForPathComponent>(), kMovePriority);
  } else {
    unit.AddSteerComponent(std::make_unique<SteerForPointComponent>(), kMovePriority);
  }
  unit.AddSteeringScanner(std::make_unique<SteeringScanner>()).scanRadius = kScanRadius;
}

void AddObstacle(SteerableUnit& unit, Fixed64 radius) {
  // The full width plus the margin: a radius of 0.5 gives sides of 1.1.
  const Fixed64 size = radius * 2 + kObstacleMargin;
  auto& obstacle = unit.AddCommonComponent(std::make_unique<DynamicObstacle>(size, size));
  obstacle.velocityPredictionFactor = 0;
  obstacle.useGridObstacleSensitivity = false;
  // The obstacle is switched by UpdateBlock, which asks for a change when the actor stops, shifts
  // or sets off.
  obstacle.updateMode = DynamicObstacle::UpdateMode::OnRequest;
  obstacle.customSensitivity = kObstacleMargin;
}

}  // namespace

void AIMapActor::CreateSteerableUnit(bool usePhysicsAndPathFinding, const Vec3Ref& position, Fixed64 facing) {
  SteerableUnit& unit = _game->CreateUnit();
  _steerUnit = &unit;
  unit.Initialize(static_cast<int32_t>(_objId));
  // _radius and _side are read here, so the creator must have filled them in before.
  unit.UnitProperties().radius = _radius;
  unit.UnitProperties().SetAttributes(_side);  // The side is the mask's value, not a bit number.

  AddSteering(unit, usePhysicsAndPathFinding);
  if (usePhysicsAndPathFinding) {
    AddObstacle(unit, _radius);
    unit.PathOption().navigateToNearestIfBlocked = true;
    unit.PathOption().replanMode = ReplanMode::Dynamic;
  }
  unit.OnInitializeFinish();

  unit.UnitData().SetPosition(position);
  unit.UnitData().SetFacing(facing);
  unit.Start();
  // InitPhysics and ActorEnterMap both read the unit's position, so they must follow SetPosition.
  if (usePhysicsAndPathFinding) InitPhysics();
  AIMapSvc::ActorEnterMap(*this);
}

void AIMapActor::InitPhysics() {
  PhysicsWorld& world = *_game->_physicsWorld;
  const Fixed64Vector2 origin = WorldPos2();
  _physicsCircle = &world.CreateCircleWorldSpace(origin, _radius);
  // Circle and body are both given in world space at the same origin, which centres the shape on
  // the body.
  _physicsBody = &world.CreateDynamicBody(origin, 0, std::array<PhysicsShape*, 1>{_physicsCircle.get()});
  _steerUnit->SetPhysicsBody(_physicsBody);
}

// _blockEnable and _lastBlockPos stay, so an actor rebuilt where it stands blocks nothing until it has moved. Recorded
// battles depend on it.
void AIMapActor::RemoveAndDestroy() {
  AIMapSvc::ActorLeaveMap(*this);
  // An actor built without physics has no body. Clearing both references keeps the unit and
  // IsPlacedByPhysics from using the destroyed one.
  if (_physicsBody) {
    _game->_physicsWorld->DestroyBody(*_physicsBody);
    _steerUnit->SetPhysicsBody(nullptr);
    _physicsBody = nullptr;
  }
  if (const auto scanner = _steerUnit->Scanner()) scanner->RemoveNeighborAgent();
  if (const auto obstacle = _steerUnit->DynamicObstacle()) obstacle->OnRemove();
}

Vec3Ref AIMapActor::WorldPos() const { return _steerUnit->UnitData().position(); }
Fixed64Vector2 AIMapActor::WorldPos2() const { return _steerUnit->UnitData().position()->ToXZVector2(); }
int32_t AIMapActor::GetPosXInt() const { return WorldPos2().x.AsThousandths(); }
// The plane vector's y holds the map's z.
int32_t AIMapActor::GetPosZInt() const { return WorldPos2().y.AsThousandths(); }
int32_t AIMapActor::Facing() const { return _steerUnit->UnitData().facing().AsInt(); }
void AIMapActor::SetFacing(Fixed64 value) { _steerUnit->UnitData().SetFacing(value); }
Fixed64Vector3 AIMapActor::Velocity() const { return _steerUnit->velocity(); }

void AIMapActor::SetNewPosition(const Fixed64Vector3& value) { _steerUnit->UnitData().SetPosition(Vec3Ref(value)); }

// Without a physics body the mover has already moved the unit, which so goes twice as far. Recorded battles depend on
// it.
void AIMapActor::ForceSetPosition(const Fixed64Vector3& velocity, Fixed64 deltaTime) {
  // Taken before the move, from the arguments alone. With velocity (2, 0, 0) and a time of 0.5 it
  // is 1 along x, so a unit that the mover has already shifted ends 2 from where it began.
  const Fixed64Vector3 step = velocity * deltaTime;
  _steerUnit->MoveUnits().Move(velocity, deltaTime);
  SetNewPosition(*WorldPos() + step);
}

void AIMapActor::ForceSetPosition(const Vec3Ref& pos) {
  const Vec3Ref kept = pos;  // The mover may replace the handle that pos refers to.
  _steerUnit->MoveUnits().MoveTo(*kept);
  _steerUnit->UnitData().SetPosition(kept);
}

void AIMapActor::ForceSetVelocity(const Fixed64Vector3& velocity) { _steerUnit->ForceSetVelocity(velocity); }

void AIMapActor::ForceSetPhsicsSyncEndTime(int32_t timeMs) {
  // Turns a duration into a point in logic time: 200 at time 5000 gives 5200, and at 5200 itself
  // the span is over.
  _forcePhsicsSyncEndTime = timeMs + _game->GetLogicTimeMs();
}

void AIMapActor::SetAlignWithTarget(const Fixed64Vector3& targetPos) {
  const auto align = _steerUnit->AlignWithTarget();
  if (!align) return;
  if (targetPos.IsValidValue()) {
    // Passes a direction, not a point. It is worked out once, so the caller must call again when
    // the target or the actor moves.
    align->SetTargetFacing(Vec3Ref((targetPos - *WorldPos()).Normalized()));
  } else {
    align->ClearTargetFacing();
  }
}

void AIMapActor::MoveTo(const Vec3Ref& pos) {
  // Ends the endless wait that StopMove may have left.
  _steerUnit->UnitData().Resume();
  _steerUnit->UnitData().MoveTo(pos, /*append=*/false);
}

void AIMapActor::StopMove(bool setSpeedToZero) {
  // The wait lasts until MoveTo resumes the unit. The speed is cut at once only when the caller
  // asks for it.
  _steerUnit->UnitData().Wait(kWaitForEver);
  if (setSpeedToZero) _steerUnit->StopMovement();
}

void AIMapActor::SetToWalk(Fixed64 speed) {
  // A unit with a single speed takes the value and has no gait to switch, so the rest is for
  // humanoids.
  if (const auto single = SpeedOfKind<OneSpeedComponent>(*_steerUnit)) single->speed = speed;
  const auto humanoid = SpeedOfKind<HumanoidSpeedComponent>(*_steerUnit);
  if (!humanoid) return;

  humanoid->walkSpeed = speed;
  // Also takes back the higher acceleration that a charge has set.
  SetAcceleration(*humanoid, kAcceleration);
  humanoid->Walk();
  if (const auto path = _steerUnit->SteerForPath()) {
    path->arrivalDistance = kWalkArrivalDistance;
    _steerUnit->PathOption().replanMode = ReplanMode::Dynamic;
  }
}

void AIMapActor::SetToRun(int32_t speed) { SetRunning(speed, kAcceleration, kRunArrivalDistance); }

void AIMapActor::SetToCharge(int32_t speed) { SetRunning(speed, kChargeAcceleration, kChargeArrivalDistance); }

// Run and charge differ only in their numbers: acceleration 100 and arrival distance 0.4 against
// 200 and 1. Both values are written on each call, so nothing of a charge remains when the actor
// runs again. Units without a humanoid speed component are left unchanged.
void AIMapActor::SetRunning(int32_t speed, Fixed64 acceleration, Fixed64 arrivalDistance) {
  const auto humanoid = SpeedOfKind<HumanoidSpeedComponent>(*_steerUnit);
  if (!humanoid) return;

  humanoid->runSpeed = speed;
  SetAcceleration(*humanoid, acceleration);
  humanoid->Run();
  if (const auto path = _steerUnit->SteerForPath()) path->arrivalDistance = arrivalDistance;
}

void AIMapActor::UpdateOneFrame() { UpdateLogical(GameTime::LogicTimeOneFrameFixed64); }

void AIMapActor::UpdateLogical(Fixed64 deltatime) {
  _steerUnit->UpdateLogical(deltatime);
  // Comes after the steering, so blocking follows this frame's velocity. An actor without a cell
  // or a vision field is passed over.
  if (IsInMap() && !_noBlock) UpdateBlock();
}

void AIMapActor::UpdateBlock() {
  const auto obstacle = _steerUnit->DynamicObstacle();
  if (!obstacle) return;

  // The square is compared with 1, so a speed of 0.5 gives 0.25 and still blocks. The obstacle is
  // switched off once, on the change from blocking to moving.
  if (Velocity().SqrMagnitude() > kBlockingSqrSpeed) {
    if (_blockEnable) obstacle->Toggle(false);
    _blockEnable = false;
    return;
  }

  // Nothing to do while the actor blocks where it stands. One that creeps below the limit passes
  // this test at each new position and requests its obstacle afresh.
  if (_blockEnable && *_lastBlockPos == *WorldPos()) return;
  obstacle->Toggle(true);
  _blockEnable = true;
  _lastBlockPos = WorldPos();
}

// A standing actor ignores the pushes that its body gets, so two of them can stay overlapped.
bool AIMapActor::IsPlacedByPhysics() const {
  if (!_physicsBody) return false;
  // The limit is a squared speed and stands for about 0.1. Between 0.1 and 1 an actor with a body
  // follows it while UpdateBlock still treats the actor as standing. The forced span applies at
  // any speed.
  return Velocity().SqrMagnitude() > kStandingSqrSpeed || _game->GetLogicTimeMs() < _forcePhsicsSyncEndTime;
}

void AIMapActor::SyncPhysicsPosition() {
  if (IsPlacedByPhysics()) {
    // A local copy, because ChangePosition takes a reference and may clamp it in place.
    Fixed64Vector3 position = _physicsBody->Position().ToXZVector3();
    AIMapSvc::ChangePosition(*this, position);
  } else {
    // The unit's own position goes through the same call, so that its cell and vision field are
    // refreshed too.
    AIMapSvc::ChangePosition(*this, *WorldPos());
  }
}

}  // namespace Brask
