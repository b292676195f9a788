/*
 * Chases or flees one target unit, and stays silent when there is none or it is too far away.
 */
#include "battle/world/steering/steer_for_target.h"

#include "battle/world/unit/unit_facade.h"
#include "core/math/fixed_math.h"

namespace Brask {
namespace {

bool IsAwareOf(Ptr<UnitFacade> target, const UnitFacade& unit, Fixed64 awarenessRadius) {
  if (!target) return false;
  // Comparing squares spares a root, and height counts too: at radius 10, a target 6 away and 7
  // higher gives 85 against 100 and is noticed.
  return awarenessRadius <= 0 ||
         (*target->position() - *unit.position()).SqrMagnitude() < FixedMath::Square(awarenessRadius);
}

}  // namespace

void SteerForSeekComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  if (!IsAwareOf(target, *input.unit, awarenessRadius)) return;
  output.SetDesiredAcceleration(Arrive(*target->position(), input));
}

void SteerForFleeComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  if (!IsAwareOf(target, *input.unit, awarenessRadius)) return;
  output.SetDesiredAcceleration(Flee(*target->position(), input));
  output.maxAllowedSpeed = input.unit->maximumSpeed();
}

}  // namespace Brask
