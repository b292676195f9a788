// The last stage of a steering step: putting the unit's velocity and turn into effect.
#pragma once

#include "core/base/checked.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

class PhysicsBody;
class UnitFacade;

// Moves and turns one unit.
class IMoveUnits {
 public:
  virtual ~IMoveUnits() = default;

  virtual void Move(const Fixed64Vector3& velocity, Fixed64 deltaTime) = 0;
  virtual void MoveTo(const Fixed64Vector3& position) = 0;
  // May normalise `targetOrientation` in place.
  virtual void Rotate(Fixed64Vector3& targetOrientation, Fixed64 angularSpeed, Fixed64 deltaTime) = 0;
};

// Moves the stored position and never turns.
class DefaultMover : public IMoveUnits {
 public:
  explicit DefaultMover(UnitFacade& unit) : _unit(unit) {}

  void Move(const Fixed64Vector3& velocity, Fixed64 deltaTime) override;
  void MoveTo(const Fixed64Vector3& position) override;
  void Rotate(Fixed64Vector3&, Fixed64, Fixed64) override {}

 protected:
  UnitFacade& _unit;
};

// Moves the unit's physics body, whose owner copies the result back; without a body, the stored position.
class PhysicsMover final : public DefaultMover {
 public:
  enum class Mode { DriveVelocity = 0, PlaceBody = 1 };

  using DefaultMover::DefaultMover;

  void Move(const Fixed64Vector3& velocity, Fixed64 deltaTime) override;
  void MoveTo(const Fixed64Vector3& position) override;
  void Rotate(Fixed64Vector3& targetOrientation, Fixed64 angularSpeed, Fixed64 deltaTime) override;

  Ptr<PhysicsBody> physicsBody;
  Mode mode = Mode::PlaceBody;
};

}  // namespace Brask
