// The moving body of a map actor, or of a group's model unit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/world/path/path_options.h"
#include "battle/world/steering/steering_io.h"
#include "battle/world/unit/height_navigator.h"
#include "battle/world/unit/movable.h"
#include "battle/world/unit/unit_facade.h"
#include "battle/world/unit/unit_mover.h"

namespace Brask {

class DynamicObstacleBase;
class GameApp;
class OrientationComponent;
class PhysicsBody;
class SteerForFormationComponent;
class SteerForPathComponent;
class SteerForPointComponent;
class SteerForUnitAvoidanceComponent;
class SteerForVectorFieldComponent;
class SteerToAlignWithModelUnit;
class SteerToAlignWithTarget;
class SteeringComponent;
class SteeringController;
class SteeringScanner;

// Each frame it asks its components for an acceleration and a turn, integrates them and hands the result to its mover.
// Assembly goes: Initialize, the Add functions, OnInitializeFinish, position and facing through UnitData, Start.
// The unit owns its components, and each Add function returns the one that it was given.
class SteerableUnit final : public IMovingObject {
 public:
  static constexpr Fixed64 AngularSpeedLowerLimit = Fixed64::FromFloat(1e-4f);

  explicit SteerableUnit(GameApp& game) : _game(game) {}
  SteerableUnit(const SteerableUnit&) = delete;
  SteerableUnit& operator=(const SteerableUnit&) = delete;

  void Initialize(int32_t unitId);

  template <class T>
  T& AddSeedComponent(std::unique_ptr<T> speedComponent) {
    T& added = Own(std::move(speedComponent));
    _speedComponent = &added;
    return added;
  }
  template <class T>
  T& AddSteerComponent(std::unique_ptr<T> component, int32_t priority) {
    T& added = Own(std::move(component));
    EnlistSteering(added, priority);
    return added;
  }
  template <class T>
  T& AddOrientationComponent(std::unique_ptr<T> component, int32_t priority) {
    T& added = Own(std::move(component));
    EnlistOrientation(added, priority);
    return added;
  }
  template <class T>
  T& AddCommonComponent(std::unique_ptr<T> component) {
    T& added = Own(std::move(component));
    EnlistCommon(added);
    return added;
  }
  SteeringScanner& AddSteeringScanner(std::unique_ptr<SteeringScanner> scanner);
  SteeringController& AddSteeringController(std::unique_ptr<SteeringController> controller);

  void OnInitializeFinish();
  void Start();
  void OnDisable() { Stop(); }
  void SetPhysicsBody(Ptr<Brask::PhysicsBody> body) { _mover->physicsBody = body; }

  // Steering components of one priority are summed; of the priorities, the highest that answers wins.
  void RegisterSteeringBehavior(SteeringComponent& behaviour);
  void UnregisterSteeringBehavior(SteeringComponent& behaviour);
  void RegisterOrientationBehavior(OrientationComponent& behaviour);
  void UnregisterOrientationBehavior(OrientationComponent& behaviour);

  // One logic frame.
  void UpdateLogical(Fixed64 deltaTime);
  // Refreshes the limits that the components see. A frame does so only while the unit moves.
  void UpdateSteeringInput();
  bool IsStuck(Fixed64 deltaTime);

  // Cancels the orders and ends a wait; the unit then brakes.
  void Stop() override;
  void Wait(Fixed64 seconds) override;
  void Resume() override;
  // Brings the unit to rest at once, and leaves its orders alone.
  void StopMovement();
  void ForceSetVelocity(const Fixed64Vector3& velocity);

  Fixed64Vector3 velocity() const override { return _currentVelocity; }
  Fixed64Vector3 actualVelocity() const override { return _actualVelocity; }
  bool isGrounded() const override { return _isGrounded; }
  Fixed64 speed() const { return _currentVelocity.Magnitude(); }
  bool IsWaiting() const { return _waiting; }

  GameApp& game() const { return _game; }
  UnitFacade& UnitData() const { return *_unit; }
  UnitComponent& UnitProperties() const { return *_unitComponent; }
  PathOptionsComponent& PathOption() const { return *_pathOptions; }
  PhysicsMover& MoveUnits() const { return *_mover; }
  IHeightNavigator& HeightNavigator() const { return *_heights; }
  Ptr<Brask::PhysicsBody> PhysicsBody() const { return _mover->physicsBody; }
  Ptr<Brask::SpeedComponent> SpeedComponent() const { return _speedComponent; }
  Ptr<SteerForPointComponent> SteerForPoint() const { return _steerForPoint; }
  Ptr<SteerForPathComponent> SteerForPath() const { return _steerForPath; }
  Ptr<SteeringController> Controller() const { return _controller; }
  Ptr<SteerForVectorFieldComponent> VectorField() const { return _steerForVectorField; }
  Ptr<SteerToAlignWithModelUnit> AlignWithModelUnit() const { return _alignWithModelUnit; }
  Ptr<SteerToAlignWithTarget> AlignWithTarget() const { return _alignWithTarget; }
  Ptr<SteerForUnitAvoidanceComponent> UnitAvoidance() const { return _steerForUnitAvoidance; }
  Ptr<SteeringScanner> Scanner() const { return _scanner; }
  Ptr<DynamicObstacleBase> DynamicObstacle() const { return _dynamicObstacle; }

  Fixed64 stopTimeFrame = Fixed64::FromFloat(0.2f);  // Seconds over which a unit without steering brakes.
  Fixed64 stopIfStuckForSeconds = 3;                 // 0 or less switches the check off.
  bool averageActualVelocity = false;                // Measure after the steering step instead of before it.
  bool IsGroupModelUnit = false;

 private:
  template <class T>
  T& Own(std::unique_ptr<T> component) {
    T& owned = *Ptr<T>(component.get());
    _allComponents.push_back(std::move(component));
    return owned;
  }
  void EnlistSteering(SteeringComponent& component, int32_t priority);
  void EnlistOrientation(OrientationComponent& component, int32_t priority);
  void EnlistCommon(ComponentBase& component);
  void Wake(ComponentBase& component);

  void Steer(Fixed64 deltaTime);
  void AskSteeringComponents();
  void IntegrateVelocity(Fixed64 deltaTime);
  void PublishVelocity();
  void IntegrateAngularSpeed(Fixed64 deltaTime);
  void Turn(Fixed64 deltaTime);
  void MeasureActualVelocity(Fixed64 deltaTime);
  void ExecuteUpdateSelf(Fixed64 deltaTime);
  void ExecuteUpdateOther(Fixed64 deltaTime);
  void StopAndAnnounceStuck();
  Fixed64 Now() const;

  GameApp& _game;

  Fixed64Vector3 _currentVelocity;
  Fixed64Vector3 _currentPlanarVelocity;
  Fixed64Vector3 _currentSpatialVelocity;
  Fixed64 _currentAngularSpeed;
  Fixed64Vector3 _actualVelocity;
  Vec3Ref _lastFramePosition;  // Shared, so a position changed in place measures as no movement.
  Fixed64 _waitingResumeTime;
  Fixed64 _stuckCheckLastMove;
  bool _waiting = false;
  bool _stopped = false;
  bool _started = false;
  bool _isGrounded = false;

  SteeringInput _steeringInput;
  SteeringOutput _steering;
  OrientationOutput _orientation;

  Shared<UnitFacade> _unit;
  Shared<PhysicsMover> _mover;
  Shared<PathOptionsComponent> _pathOptions;
  std::vector<std::unique_ptr<ComponentBase>> _allComponents;
  std::vector<SteeringComponent*> _steeringComponents;
  std::vector<OrientationComponent*> _orientationComponents;

  Ptr<DefaultHeightNavigator> _heights;
  Ptr<Brask::SpeedComponent> _speedComponent;
  Ptr<UnitComponent> _unitComponent;
  Ptr<SteeringController> _controller;
  Ptr<SteeringScanner> _scanner;
  Ptr<DynamicObstacleBase> _dynamicObstacle;
  Ptr<SteerToAlignWithModelUnit> _alignWithModelUnit;
  Ptr<SteerToAlignWithTarget> _alignWithTarget;
  Ptr<SteerForPointComponent> _steerForPoint;
  Ptr<SteerForPathComponent> _steerForPath;
  Ptr<SteerForFormationComponent> _steerForFormation;
  Ptr<SteerForUnitAvoidanceComponent> _steerForUnitAvoidance;
  Ptr<SteerForVectorFieldComponent> _steerForVectorField;
};

}  // namespace Brask
