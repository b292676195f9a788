/*
 * Picks the direction a unit should face: along its velocity, a set direction, toward a point, or
 * as its group's model unit does. Each component pairs that direction with the angular
 * acceleration from GetAngularAcceleration, or returns early and leaves the output untouched. Slow
 * units are the exception, as the velocity component then gives a braking acceleration without a
 * direction.
 */
#include "battle/world/steering/steer_to_align.h"

#include "battle/world/group/transient_group.h"
#include "battle/world/unit/unit_facade.h"
#include "core/math/fixed_math.h"
#include "core/math/game_utils.h"

namespace Brask {

void SteerToAlignWithVelocity::GetOrientation(const SteeringInput& input, OrientationOutput& output) {
  if (input.currentPlanarVelocity.SqrMagnitude() < FixedMath::Square(minimumSpeedToTurn)) {
    // Cancels the whole turning speed in one step: a speed of 90 and a step of 0.1 give -900.
    output.SetDesiredAngularAcceleration(-input.currentAngularSpeed / input.deltaTime);
    return;
  }
  const bool followsSlope = alignWithElevation && input.unit->isGrounded();
  const Fixed64Vector3 direction =
      (followsSlope ? input.currentFullVelocity : input.currentPlanarVelocity).Normalized();
  output.SetDesiredOrientation(direction);
  output.SetDesiredAngularAcceleration(GetAngularAcceleration(direction, input));
}

void SteerToAlignWithTarget::GetOrientation(const SteeringInput& input, OrientationOutput& output) {
  if (!targetOrientation->IsValidValue()) return;
  output.ShareDesiredOrientation(targetOrientation);
  output.SetDesiredAngularAcceleration(GetAngularAcceleration(*targetOrientation, input));
}

void SteerToLookAt::GetOrientation(const SteeringInput& input, OrientationOutput& output) {
  const UnitFacade& unit = *input.unit;
  if (!unit.lookAt.IsValidValue()) return;
  const Fixed64Vector3 direction = unit.position()->DirToXZ(unit.lookAt);
  output.SetDesiredOrientation(direction);
  // GetAngularAcceleration reads a dot product as a cosine, which holds only for unit vectors, so
  // the raw offset is normalised for it.
  output.SetDesiredAngularAcceleration(GetAngularAcceleration(direction.Normalized(), input));
}

void SteerToAlignWithModelUnit::GetOrientation(const SteeringInput& input, OrientationOutput& output) {
  constexpr Fixed64 kToleranceDegrees = 10;
  const UnitFacade& unit = *input.unit;
  if (input.currentPlanarVelocity.SqrMagnitude() > 0 || !unit.transientGroup) return;
  const Ptr<UnitFacade> model = unit.transientGroup->modelUnit();
  // Small differences are tolerated: a member 7 degrees off its model stays as it is, one 15
  // degrees off turns.
  if (!model || GameUtils::UnsignedTurnAmount(unit.facing(), model->facing()) < kToleranceDegrees) return;

  const Fixed64Vector3 direction = model->forward();
  output.SetDesiredOrientation(direction);
  output.SetDesiredAngularAcceleration(GetAngularAcceleration(direction, input));
}

}  // namespace Brask
