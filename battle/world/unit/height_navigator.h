// The vertical side of a unit's motion.
#pragma once

#include "battle/world/container/component_base.h"
#include "battle/world/steering/steering_io.h"

namespace Brask {

// A unit's velocity once the ground has been taken into account.
struct HeightOutput {
  Fixed64Vector3 finalVelocity;
  bool isGrounded = false;
};

// The source of gravity and of ground following.
class IHeightNavigator {
 public:
  virtual ~IHeightNavigator() = default;

  virtual Fixed64 gravity() const = 0;
  virtual HeightOutput GetHeightOutput(const SteeringInput& input, Fixed64 effectiveMaxSpeed) const = 0;
};

// Units are always on the ground and keep the velocity that steering gives them.
class DefaultHeightNavigator final : public ComponentBase, public IHeightNavigator {
 public:
  Fixed64 gravity() const override { return _gravity; }
  HeightOutput GetHeightOutput(const SteeringInput& input, Fixed64) const override {
    return {.finalVelocity = input.currentSpatialVelocity, .isGrounded = true};
  }

  Fixed64 groundStickynessFactor = 1;
  Fixed64 terminalVelocity = 50;

 private:
  Fixed64 _gravity = Fixed64::FromFloat(-9.81f);
};

}  // namespace Brask
