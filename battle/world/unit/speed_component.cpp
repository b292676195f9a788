#include "battle/world/unit/speed_component.h"

#include "battle/world/unit/unit_facade.h"
#include "core/math/fixed_math.h"

namespace Brask {

void SpeedComponent::SetPreferredSpeed(Fixed64 speed) { _preferredSpeed = FixedMath::Min(speed, maximumSpeed()); }

Fixed64 HumanoidSpeedComponent::GetPreferredSpeed(const Fixed64Vector3& currentMovementDirection) const {
  constexpr Fixed64 kCos60 = Fixed64::Half;
  // A unit at rest has no direction, and so starts off as if it were strafing.
  const Fixed64 alignment = Fixed64Vector3::Dot(currentMovementDirection, _unitData->forward());
  if (alignment >= kCos60) return _preferredSpeed;
  if (_preferredSpeed >= strafeMaxSpeed && alignment > -kCos60) return strafeMaxSpeed;
  return FixedMath::Min(_preferredSpeed, backPedalMaxSpeed);
}

}  // namespace Brask
