// The orientation components: what a unit turns to face.
#pragma once

#include "battle/world/steering/steering_component.h"

namespace Brask {

// Faces the way the unit moves. It always answers, if only to brake the turn.
class SteerToAlignWithVelocity final : public OrientationComponent {
 public:
  void GetOrientation(const SteeringInput& input, OrientationOutput& output) override;

  Fixed64 minimumSpeedToTurn = Fixed64::FromFloat(0.1f);
  bool alignWithElevation = false;
};

// Faces a given direction until it is cleared.
class SteerToAlignWithTarget final : public OrientationComponent {
 public:
  void GetOrientation(const SteeringInput& input, OrientationOutput& output) override;
  void SetTargetFacing(const Vec3Ref& direction) { targetOrientation = direction; }
  void ClearTargetFacing() { targetOrientation = Vec3Ref(Fixed64Vector3::InvalidValue); }

  // Normalised again on every turning frame, which changes its low bits; recorded battles depend on it.
  Vec3Ref targetOrientation{Fixed64Vector3::InvalidValue};
};

// Faces the unit's `lookAt` point.
class SteerToLookAt final : public OrientationComponent {
 public:
  void GetOrientation(const SteeringInput& input, OrientationOutput& output) override;
};

// Turns a standing group member the way its model unit faces.
class SteerToAlignWithModelUnit final : public OrientationComponent {
 public:
  void GetOrientation(const SteeringInput& input, OrientationOutput& output) override;
};

}  // namespace Brask
