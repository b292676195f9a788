// How fast a unit may move and turn. Speeds are in map units, angular speeds in radians, per second.
#pragma once

#include "battle/world/container/component_base.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// The limits of a unit's motion, and the speed that it aims for.
class IDefineSpeed {
 public:
  virtual ~IDefineSpeed() = default;

  virtual Fixed64 maxAcceleration() const = 0;
  virtual Fixed64 maxDeceleration() const = 0;
  virtual Fixed64 maxAngularAcceleration() const = 0;
  virtual Fixed64 minimumSpeed() const = 0;
  virtual Fixed64 maximumSpeed() const = 0;
  virtual Fixed64 maximumAngularSpeed() const = 0;

  // The unit has come to rest.
  virtual void SignalStop() = 0;
  virtual void SetPreferredSpeed(Fixed64 speed) = 0;
  virtual Fixed64 GetPreferredSpeed(const Fixed64Vector3& currentMovementDirection) const = 0;
};

// Base of the speed components: stored limits.
class SpeedComponent : public ComponentBase, public IDefineSpeed {
 public:
  Fixed64 maxAcceleration() const override { return _maxAcceleration; }
  Fixed64 maxDeceleration() const override { return _maxDeceleration; }
  Fixed64 maxAngularAcceleration() const override { return _maxAngularAcceleration; }
  Fixed64 minimumSpeed() const override { return _minimumSpeed; }
  Fixed64 maximumSpeed() const override { return _maximumSpeed; }
  Fixed64 maximumAngularSpeed() const override { return _maxAngularSpeed; }

  void SetMaxAcceleration(Fixed64 value) { _maxAcceleration = value; }
  void SetMaxDeceleration(Fixed64 value) { _maxDeceleration = value; }
  void SetMaxAngularAcceleration(Fixed64 value) { _maxAngularAcceleration = value; }
  void SetMinimumSpeed(Fixed64 value) { _minimumSpeed = value; }
  virtual void SetMaximumSpeed(Fixed64 value) { _maximumSpeed = value; }
  void SetMaximumAngularSpeed(Fixed64 value) { _maxAngularSpeed = value; }

  // A stop leaves the preferred speed as it is.
  void SignalStop() override {}
  void SetPreferredSpeed(Fixed64 speed) override;
  Fixed64 GetPreferredSpeed(const Fixed64Vector3&) const override { return _preferredSpeed; }

 protected:
  SpeedComponent() = default;

  Fixed64 _preferredSpeed;

 private:
  Fixed64 _maxAcceleration = 20;
  Fixed64 _maxDeceleration = 30;
  Fixed64 _maxAngularAcceleration = 40;
  Fixed64 _maxAngularSpeed = 6;
  Fixed64 _minimumSpeed = Fixed64::FromFloat(0.2f);
  Fixed64 _maximumSpeed = 20;
};

// Four gaits, with lower speeds sideways and backwards.
class HumanoidSpeedComponent final : public SpeedComponent {
 public:
  void Awake() override { Walk(); }

  Fixed64 maximumSpeed() const override { return runSpeed; }
  void SetMaximumSpeed(Fixed64 value) override { runSpeed = value; }
  Fixed64 GetPreferredSpeed(const Fixed64Vector3& currentMovementDirection) const override;

  void Crawl() { _preferredSpeed = crawlSpeed; }
  void Crouch() { _preferredSpeed = crouchedSpeed; }
  void Walk() { _preferredSpeed = walkSpeed; }
  void Run() { _preferredSpeed = runSpeed; }

  Fixed64 crawlSpeed = 1;
  Fixed64 crouchedSpeed = Fixed64::FromFloat(1.5f);
  Fixed64 walkSpeed = 3;
  Fixed64 runSpeed = 5;
  Fixed64 strafeMaxSpeed = 3;
  Fixed64 backPedalMaxSpeed = 3;
};

// One speed from which all limits follow; the stored limits and preferred speed are not read. It never turns.
class OneSpeedComponent final : public SpeedComponent {
 public:
  Fixed64 maxAcceleration() const override { return speed * 10; }
  Fixed64 maxDeceleration() const override { return speed * 15; }
  Fixed64 maxAngularAcceleration() const override { return 0; }
  Fixed64 minimumSpeed() const override { return speed / 2; }
  Fixed64 maximumSpeed() const override { return speed; }
  Fixed64 maximumAngularSpeed() const override { return 0; }
  Fixed64 GetPreferredSpeed(const Fixed64Vector3&) const override { return speed; }

  Fixed64 speed = 5;
};

}  // namespace Brask
