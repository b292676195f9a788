/*
 * Moves a unit by one logic frame at a time. Steer collects an answer from the components,
 * integrates it into velocity and turning, and passes both to the mover. ExecuteUpdateSelf then
 * ends waits and either halts a stuck unit or refreshes the limits for the next frame, before the
 * scanner, formation and obstacle get their turn. Components see the motion only through
 * `_steeringInput`, so a changed velocity has to be published there.
 */
#include "battle/world/unit/steerable_unit.h"

#include "battle/world/group/steer_for_formation.h"
#include "battle/world/map/game_app.h"
#include "battle/world/steering/announce.h"
#include "battle/world/steering/steering_component.h"
#include "battle/world/steering/steering_scanner.h"
#include "battle/world/unit/dynamic_obstacle.h"
#include "core/math/fixed_math.h"

namespace Brask {

using FixedMath::Square;

void SteerableUnit::UpdateLogical(Fixed64 deltaTime) {
  Steer(deltaTime);
  ExecuteUpdateSelf(deltaTime);
  ExecuteUpdateOther(deltaTime);
}

void SteerableUnit::UpdateSteeringInput() {
  _steeringInput.gravity = _heights->gravity();
  _steeringInput.maxAcceleration = _unit->maxAcceleration();
  _steeringInput.maxDeceleration = _unit->maxDeceleration();
  _steeringInput.maxAngularAcceleration = _unit->maxAngularAcceleration();
  // The direction matters because a speed component may allow less sideways or backwards.
  _steeringInput.desiredSpeed = _unit->GetPreferredSpeed(_currentPlanarVelocity.Normalized());
  _steeringInput.desiredAngularSpeed = _unit->maximumAngularSpeed();
}

void SteerableUnit::Steer(Fixed64 deltaTime) {
  if (!averageActualVelocity) MeasureActualVelocity(deltaTime);
  _steeringInput.grid = _game._gridMap.get();
  _steeringInput.deltaTime = deltaTime;

  _steering.Clear();
  // A waiting unit asks nobody, and the empty output makes IntegrateVelocity brake it.
  if (!_waiting) AskSteeringComponents();
  // The velocity is kept, so motion carries on from it after the pause.
  if (_steering.pause()) return;

  IntegrateVelocity(deltaTime);
  if (!IsGroupModelUnit) IntegrateAngularSpeed(deltaTime);
  _mover->Move(_currentVelocity, deltaTime);
  Turn(deltaTime);
}

void SteerableUnit::MeasureActualVelocity(Fixed64 deltaTime) {
  // Moving 0.5 in a step of 0.1 s gives 5 per second. `deltaTime` must not be zero.
  _actualVelocity = (*_unit->position() - *_lastFramePosition) / deltaTime;
  _lastFramePosition = _unit->position();
}

void SteerableUnit::AskSteeringComponents() {
  for (int32_t i = 0; i < Count(_steeringComponents) && !_steering.hasOutput(); ++i) {
    if (_steeringComponents[i]->enabled) _steeringComponents[i]->GetSteering(_steeringInput, _steering);
  }
}

void SteerableUnit::IntegrateVelocity(Fixed64 deltaTime) {
  Fixed64Vector3 acceleration = _steering.desiredAcceleration();
  if (!_steering.hasOutput() && !_stopped) {
    // With a time frame of 0.2 s and a limit of 30, speed 4 brakes at 20, while speed 10 asks for
    // 50 and gets 30. Dividing by at least `deltaTime` keeps one step from reversing the motion.
    acceleration = Fixed64Vector3::ClampMagnitude(-_currentSpatialVelocity / FixedMath::Max(stopTimeFrame, deltaTime),
                                                  _steeringInput.maxDeceleration);
  }
  _currentSpatialVelocity += acceleration * deltaTime;

  // Braking removes a share of the speed each step and would only creep towards zero, so slow
  // unsteered units are halted outright.
  if (!_steering.hasOutput() && _currentSpatialVelocity.SqrMagnitude() < Square(_unit->minimumSpeed())) {
    StopMovement();
  } else if (_stopped) {
    // Time spent at rest must not count as being stuck.
    _stuckCheckLastMove = Now();
    _stopped = false;
  }

  // A component can raise the limit but not lower it: a desired speed of 3 with 5 allowed gives 5,
  // with 0 allowed it stays 3.
  const Fixed64 speedLimit = FixedMath::Max(_steering.maxAllowedSpeed, _steeringInput.desiredSpeed);
  Fixed64Vector3 velocity = Fixed64Vector3::ClampMagnitude(_currentSpatialVelocity, speedLimit);
  // Added after the clamp, so the speed limit does not cut it in this step.
  velocity.y += _steering.verticalForce() * deltaTime;
  ForceSetVelocity(velocity);
  PublishVelocity();
  _isGrounded = true;
}

void SteerableUnit::PublishVelocity() {
  _steeringInput.currentPlanarVelocity = _currentPlanarVelocity;
  _steeringInput.currentSpatialVelocity = _currentSpatialVelocity;
  _steeringInput.currentFullVelocity = _currentVelocity;
}

void SteerableUnit::IntegrateAngularSpeed(Fixed64 deltaTime) {
  constexpr Fixed64 kSmallestAcceleration = Fixed64::FromFloat(0.01f);
  _orientation.Clear();
  for (int32_t i = 0; i < Count(_orientationComponents) && !_orientation.hasOutput(); ++i) {
    if (_orientationComponents[i]->enabled) _orientationComponents[i]->GetOrientation(_steeringInput, _orientation);
  }

  const Fixed64 acceleration = _orientation.desiredAngularAcceleration();
  // A negligible acceleration leaves the angular speed as it is.
  if (FixedMath::Abs(acceleration) <= kSmallestAcceleration) return;
  // The speed carries no sign, as the desired orientation gives the direction; slowing down
  // therefore ends at 0.
  _currentAngularSpeed =
      FixedMath::Clamp(_currentAngularSpeed + acceleration * deltaTime, 0, _steeringInput.desiredAngularSpeed);
  _steeringInput.currentAngularSpeed = _currentAngularSpeed;
}

void SteerableUnit::Turn(Fixed64 deltaTime) {
  // A model unit takes its facing directly, without any angular speed.
  if (IsGroupModelUnit) {
    _unit->SetFacing(_unit->modelTargetFacing);
  } else if (_currentAngularSpeed > AngularSpeedLowerLimit && _orientation.desiredOrientation().SqrMagnitude() > 0) {
    _mover->Rotate(_orientation.desiredOrientation(), _currentAngularSpeed, deltaTime);
  }
}

void SteerableUnit::ExecuteUpdateSelf(Fixed64 deltaTime) {
  if (averageActualVelocity) MeasureActualVelocity(deltaTime);
  // An open-ended wait has the largest possible end time, so it lasts until Resume or Stop is
  // called.
  if (_waiting && Now() > _waitingResumeTime) Resume();
  // A speed that is set at rest therefore applies one step late; recorded battles depend on it.
  if (_stopped || _waiting) return;

  if (IsStuck(deltaTime)) {
    StopAndAnnounceStuck();
  } else {
    UpdateSteeringInput();
  }
}

// Also keeps the clock: movement above the minimum speed restarts it. With a limit of 3 s and the
// last movement at 10, the unit is stuck once the time is past 13.
bool SteerableUnit::IsStuck(Fixed64) {
  if (stopIfStuckForSeconds <= 0) return false;
  if (_actualVelocity.SqrMagnitude() > Square(_unit->minimumSpeed())) {
    _stuckCheckLastMove = Now();
    return false;
  }
  return Now() - _stuckCheckLastMove > stopIfStuckForSeconds;
}

void SteerableUnit::StopAndAnnounceStuck() {
  // The destination and waypoints are read first, because Stop cancels the orders that they come
  // from.
  const Fixed64Vector3 destination = _unit->finalDestination();
  std::vector<Vec3Ref> waypoints = _unit->currentWaypoints();
  Stop();
  StopMovement();
  UnitNavigationEventMessage message(_unit.get());
  PostNavigationEvent(_game, message, UnitNavigationEventMessage::Event::Stuck,
                      destination.IsValidValue() ? destination : Fixed64Vector3::zero, std::move(waypoints));
}

// Runs for stopped, waiting and paused units as well.
void SteerableUnit::ExecuteUpdateOther(Fixed64 deltaTime) {
  if (_scanner) _scanner->ExecuteUpdate(deltaTime);
  if (_steerForFormation) _steerForFormation->ExecuteUpdate(deltaTime);
  if (_dynamicObstacle) _dynamicObstacle->ExecuteUpdate(deltaTime);
}

void SteerableUnit::Stop() {
  for (SteeringComponent* component : _steeringComponents) component->Stop();
  _waiting = false;
}

void SteerableUnit::Wait(Fixed64 seconds) {
  _waiting = true;
  // A wait of 2 s at time 10 ends after 12. A later call replaces that end, even with an earlier
  // one.
  _waitingResumeTime = ResumeTime(seconds, Now(), _waitingResumeTime);
}

void SteerableUnit::Resume() {
  // Otherwise the seconds spent waiting would count towards being stuck.
  _stuckCheckLastMove = Now();
  _waiting = false;
  _waitingResumeTime = 0;
}

void SteerableUnit::StopMovement() {
  // Signals the speed component once per halt, not in every frame at rest.
  if (_stopped) return;
  _unit->SignalStop();
  _stopped = true;
  ForceSetVelocity(Fixed64Vector3::zero);
  PublishVelocity();
  _currentAngularSpeed = 0;
  _steeringInput.currentAngularSpeed = 0;
}

// Sets the three velocities together so that they cannot drift apart. It does not publish them;
// callers do that themselves.
void SteerableUnit::ForceSetVelocity(const Fixed64Vector3& velocity) {
  _currentVelocity = velocity;
  _currentSpatialVelocity = velocity;
  _currentPlanarVelocity = velocity.OnlyXZ();
}

Fixed64 SteerableUnit::Now() const { return _game._gameTime.GetTimeFixed(); }

}  // namespace Brask
