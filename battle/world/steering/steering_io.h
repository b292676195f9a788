// What a unit and its components exchange in every steering step.
#pragma once

#include "core/base/checked.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/vec3_ref.h"

namespace Brask {

class GridMap;
class UnitFacade;

// The unit's state and limits as its components see them.
struct SteeringInput {
  Fixed64 gravity;
  Fixed64 maxAcceleration;
  Fixed64 maxDeceleration;
  Fixed64 maxAngularAcceleration;
  Fixed64Vector3 currentPlanarVelocity;
  Fixed64Vector3 currentSpatialVelocity;
  Fixed64Vector3 currentFullVelocity;
  Fixed64 currentAngularSpeed;
  Fixed64 desiredSpeed;
  Fixed64 desiredAngularSpeed;
  Ptr<GridMap> grid;
  Ptr<UnitFacade> unit;
  Fixed64 deltaTime;
};

// The answer of a steering component. Each setter counts as an answer, whatever the value.
class SteeringOutput {
 public:
  bool hasOutput() const { return _hasOutput; }
  bool pause() const { return _pause; }
  const Fixed64Vector3& desiredAcceleration() const { return _desiredAcceleration; }
  Fixed64 verticalForce() const { return _verticalForce; }

  void SetDesiredAcceleration(const Fixed64Vector3& acceleration) {
    _desiredAcceleration = acceleration;
    _hasOutput = true;
  }
  void SetVerticalForce(Fixed64 force) {
    _verticalForce = force;
    _hasOutput = true;
  }
  // A pause freezes the unit's whole steering step.
  void SetPause(bool pause) {
    _pause = pause;
    _hasOutput = true;
  }
  void Clear() { *this = {}; }

  Fixed64 maxAllowedSpeed;  // Lets the unit exceed its desired speed.
  bool overrideHeightNavigation = false;

 private:
  bool _hasOutput = false;
  bool _pause = false;
  Fixed64Vector3 _desiredAcceleration;
  Fixed64 _verticalForce;
};

// The answer of an orientation component. Only the angular acceleration counts as an answer.
class OrientationOutput {
 public:
  bool hasOutput() const { return _hasOutput; }
  Fixed64 desiredAngularAcceleration() const { return _desiredAngularAcceleration; }
  Fixed64Vector3& desiredOrientation() { return _sharedOrientation ? *_sharedOrientation : _ownOrientation; }

  void SetDesiredAngularAcceleration(Fixed64 acceleration) {
    _desiredAngularAcceleration = acceleration;
    _hasOutput = true;
  }
  void SetDesiredOrientation(const Fixed64Vector3& direction) {
    _sharedOrientation = {};
    _ownOrientation = direction;
  }
  // Turning normalises the orientation in place, and the other holders of a shared one see that.
  void ShareDesiredOrientation(const Vec3Ref& direction) { _sharedOrientation = direction; }
  // Lets go of a shared orientation without changing it.
  void Clear() { *this = {}; }

 private:
  Fixed64Vector3 _ownOrientation;
  Vec3Ref _sharedOrientation;
  Fixed64 _desiredAngularAcceleration;
  bool _hasOutput = false;
};

}  // namespace Brask
