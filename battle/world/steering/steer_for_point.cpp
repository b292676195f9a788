/*
 * Steers a unit straight at one stored point and, once the arrival check passes, sets the arrival
 * flag on the unit's data; MoveTo clears it again.
 */
#include "battle/world/steering/steer_for_point.h"

#include "battle/world/unit/unit_facade.h"
#include "core/base/error.h"

namespace Brask {
namespace {

[[noreturn]] void ThrowUnsupported() { throw StateError("Point steering takes no paths and cannot block orders."); }

}  // namespace

void SteerForPointComponent::MoveTo(const Vec3Ref& position, bool) {
  _point = position;
  _unitData->hasArrivedAtDestination = false;
}

void SteerForPointComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  if (!_point->IsValidValue()) return;
  const Fixed64Vector3 acceleration = Arrive(*_point, input);
  // The acceleration is dropped on arrival, which leaves the step to lower priorities. A unit
  // pushed out of range is steered again, with the flag still set.
  if (hasArrived) {
    _unitData->hasArrivedAtDestination = true;
  } else {
    output.SetDesiredAcceleration(acceleration);
  }
}

void SteerForPointComponent::MoveAlong(const Shared<Path>&, const ReplanCallback&) { ThrowUnsupported(); }

void SteerForPointComponent::EnableMovementOrders() { ThrowUnsupported(); }

void SteerForPointComponent::DisableMovementOrders() { ThrowUnsupported(); }

}  // namespace Brask
