// The one object through which navigation code reads and commands a unit.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "battle/world/container/positioned.h"
#include "battle/world/path/path_options.h"
#include "battle/world/path/path_request.h"
#include "battle/world/unit/movable.h"
#include "battle/world/unit/speed_component.h"
#include "battle/world/unit/unit_component.h"
#include "battle/world/unit/unit_properties.h"

namespace Brask {

class GameApp;
class SteerableUnit;
class TransientGroup;

// Holds no movement state: each question goes to the component that answers it, once Initialize has run.
class UnitFacade final : public IUnitProperties,
                         public IPositioned,
                         public IMovable,
                         public IMovingObject,
                         public IDefineSpeed {
 public:
  explicit UnitFacade(int32_t id) : unitId(id) {}
  UnitFacade(const UnitFacade&) = delete;
  UnitFacade& operator=(const UnitFacade&) = delete;

  void Initialize(SteerableUnit& unit);

  GameApp& game() const { return *_game; }
  PathFinderOptions& pathFinderOptions() const { return *_pathOptions; }
  PathNavigationOptions& pathNavigationOptions() const { return *_pathOptions; }

  // Place and body. SetPosition keeps the caller's vector, not a copy.
  const Vec3Ref& position() const override { return _props->position; }
  void SetPosition(const Vec3Ref& value) { _props->position = value; }
  Fixed64 facing() const { return _props->facing; }
  void SetFacing(Fixed64 degrees) { _props->facing = degrees; }
  Fixed64Vector3 forward() const;
  // The facing of a direction, from 0 up to 360.
  static Fixed64 FacingOf(const Fixed64Vector3& direction);
  // Turns the unit at once; `lookAt` is not changed.
  void LookAt(const Fixed64Vector3& target);
  AttributeMask attributes() const override { return _props->attributes(); }
  Fixed64 radius() const override { return _props->radius; }
  Fixed64 fieldOfView() const { return _props->fieldOfView; }
  Fixed64 mass() const { return _props->mass; }
  Fixed64 baseToPositionOffset() const { return _props->baseToPositionOffset; }
  Fixed64 height() const { return _props->height; }
  Fixed64Vector3 basePosition() const { return _props->basePosition(); }
  HeightNavigationCapabilities heightNavigationCapability() const override {
    return _props->heightNavigationCapability();
  }
  int32_t determination() const { return _props->determination; }
  void SetDetermination(int32_t value) { _props->determination = value; }

  // Selection.
  bool isSelectable() const { return _props->isSelectable; }
  bool isSelected() const { return _props->isSelected; }
  void SetIsSelected(bool selected) { _props->isSelected = selected; }
  bool isSelectPending() const { return _props->isSelectPending(); }
  void MarkSelectPending(bool pending) { _props->MarkSelectPending(pending); }

  // Move orders. On a unit that is not movable each of them raises an Error.
  Shared<Path> currentPath() const override { return Movable().currentPath(); }
  std::vector<Vec3Ref> currentWaypoints() const override { return Movable().currentWaypoints(); }
  Fixed64Vector3 finalDestination() const override { return Movable().finalDestination(); }
  Fixed64Vector3 nextNodePosition() const override { return Movable().nextNodePosition(); }
  UnitNavigationEventMessage::Event lastNavigationEvent() const override { return Movable().lastNavigationEvent(); }
  void MoveTo(const Vec3Ref& destination, bool append) override { Movable().MoveTo(destination, append); }
  void MoveAlong(const Shared<Path>& path, const ReplanCallback& onReplan = nullptr) override {
    Movable().MoveAlong(path, onReplan);
  }
  void EnableMovementOrders() override { Movable().EnableMovementOrders(); }
  void DisableMovementOrders() override { Movable().DisableMovementOrders(); }
  // A request from where the unit stands, for the caller to queue.
  Shared<CallbackPathRequest> CreatePathRequest(const Vec3Ref& to, CallbackPathRequest::Callback callback) const;

  // Motion.
  Fixed64Vector3 velocity() const override { return _moving->velocity(); }
  Fixed64Vector3 actualVelocity() const override { return _moving->actualVelocity(); }
  bool isGrounded() const override { return _moving->isGrounded(); }
  void Stop() override { _moving->Stop(); }
  void Wait(Fixed64 seconds) override { _moving->Wait(seconds); }
  void Resume() override { _moving->Resume(); }

  // Speed.
  Fixed64 maxAcceleration() const override { return _speeder->maxAcceleration(); }
  Fixed64 maxDeceleration() const override { return _speeder->maxDeceleration(); }
  Fixed64 maxAngularAcceleration() const override { return _speeder->maxAngularAcceleration(); }
  Fixed64 minimumSpeed() const override { return _speeder->minimumSpeed(); }
  Fixed64 maximumSpeed() const override { return _speeder->maximumSpeed(); }
  Fixed64 maximumAngularSpeed() const override { return _speeder->maximumAngularSpeed(); }
  void SignalStop() override { _speeder->SignalStop(); }
  void SetPreferredSpeed(Fixed64 speed) override { _speeder->SetPreferredSpeed(speed); }
  Fixed64 GetPreferredSpeed(const Fixed64Vector3& currentMovementDirection) const override {
    return _speeder->GetPreferredSpeed(currentMovementDirection);
  }

  bool IsInSameGroupAs(const UnitFacade& other) const {
    return transientGroup && transientGroup == other.transientGroup;
  }

  const int32_t unitId;
  Fixed64 modelTargetFacing;  // The facing to which a group's model unit is held.
  Fixed64Vector3 lookAt = Fixed64Vector3::InvalidValue;
  bool isMovable = false;
  bool isAlive = false;
  bool hasArrivedAtDestination = false;
  Shared<TransientGroup> transientGroup;
  int32_t formationIndex = -1;
  std::optional<Fixed64Vector3> formationPos;

 private:
  IMovable& Movable() const;

  Ptr<GameApp> _game;
  Ptr<UnitComponent> _props;
  Ptr<IMovable> _movable;
  Ptr<IMovingObject> _moving;
  Ptr<IDefineSpeed> _speeder;
  Ptr<PathOptionsComponent> _pathOptions;
};

// A unit has one facade, whichever of its sides the holder uses.
using IUnitFacade = UnitFacade;

}  // namespace Brask
