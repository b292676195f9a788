#include "battle/world/steering/steer_for_neighbours.h"

#include <algorithm>

#include "battle/world/grid/grid_map.h"
#include "battle/world/steering/steering_scanner.h"
#include "battle/world/unit/unit_facade.h"
#include "core/math/fixed_math.h"

namespace Brask {
namespace {

using FixedMath::Square;

bool GivesWayTo(const UnitFacade& other, const UnitFacade& unit, AttributeMask ignoredUnits) {
  return other.isAlive && (other.attributes().value & ignoredUnits.value) <= 0 &&
         other.determination() >= unit.determination();
}

bool IsNextToBlockedCell(const SteeringInput& input) {
  if (!input.grid) return false;
  const auto cell = input.grid->GetCell(*input.unit->position(), true);
  if (!cell) return false;
  for (int32_t dx = -1; dx <= 1; ++dx) {
    for (int32_t dz = -1; dz <= 1; ++dz) {
      if (dx == 0 && dz == 0) continue;
      const auto neighbour = cell->GetNeighbour(dx, dz);
      if (neighbour && !neighbour->IsWalkableFromWithClearance(*cell, *input.unit)) return true;
    }
  }
  return false;
}

// When two circles, `offset` apart and closing at `closing`, are a quarter of the way through their overlap.
std::optional<Fixed64> CollisionTime(const Fixed64Vector3& offset, const Fixed64Vector3& closing, Fixed64 radiusSum) {
  constexpr Fixed64 kCollisionTimeFactor = Fixed64::FromFloat(0.25f);
  const Fixed64 a = closing.OnlyXZ().SqrMagnitude();
  const Fixed64 b = 2 * offset.x * closing.x + 2 * offset.z * closing.z;
  const Fixed64 c = offset.OnlyXZ().SqrMagnitude() - Square(radiusSum);
  const Fixed64 discriminant = b * b - 4 * a * c;
  if (a == 0 || discriminant <= 0) return std::nullopt;

  const Fixed64 root = FixedMath::Sqrt(discriminant);
  const Fixed64 parting = (-b + root) / (2 * a);
  const Fixed64 meeting = (-b - root) / (2 * a);
  if (parting < 0) return std::nullopt;
  const Fixed64 nextContact = meeting < 0 ? parting : meeting;
  return nextContact + (parting - meeting) * kCollisionTimeFactor;
}

}  // namespace

void NeighbourRepulsion::Repel(const SteeringInput& input, SteeringOutput& output) const {
  const UnitFacade& unit = *input.unit;
  const auto& others = _scanner.units();
  const int32_t considered =
      _scanner.sortUnitsWithDistance ? std::min(Count(others), maximumUnitsToConsider) : Count(others);

  Fixed64Vector3 sum;
  int32_t forces = 0;
  for (int32_t i = 0; i < considered; ++i) {
    if (!GivesWayTo(*others[i], unit, ignoredUnits)) continue;
    if (const auto force = ForceFrom(*others[i], unit)) {
      sum += *force;
      ++forces;
    }
  }
  if (forces == 0) return;
  const Fixed64Vector3 mean = sum / forces;
  if (mean.SqrMagnitude() <= Square(minimumForceMagnitude)) return;

  const Fixed64 limit =
      unit.hasArrivedAtDestination ? input.maxAcceleration : separationStrength * input.maxAcceleration;
  output.SetDesiredAcceleration(SteeringComponent::Seek(*unit.position() + mean, input, limit));
}

void SteerForSeparationComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  if (blockedNeighboursBehaviour == SeparationMode::Disable && IsNextToBlockedCell(input)) return;
  Repel(input, output);
}

std::optional<Fixed64Vector3> SteerForSeparationComponent::ForceFrom(const UnitFacade& other,
                                                                     const UnitFacade& unit) const {
  const Fixed64Vector3 away = *unit.position() - *other.position();
  const Fixed64 radiusSum = unit.radius() + other.radius();
  if (away.SqrMagnitude() >= Square(radiusSum)) return std::nullopt;
  if (unit.velocity().SqrMagnitude() < other.velocity().SqrMagnitude()) return std::nullopt;

  const Fixed64 distance = away.Magnitude();
  return distance > 0 ? away / distance * (radiusSum - distance) : Fixed64Vector3::zero;
}

std::optional<Fixed64Vector3> SteerForPushComponent::ForceFrom(const UnitFacade& other, const UnitFacade& unit) const {
  constexpr Fixed64 kToleratedOverlap = Fixed64::FromFloat(0.2f);
  constexpr Fixed64 kCoincidentDistanceSq = Fixed64::FromDouble(0.001);
  constexpr Fixed64 kSameGroupShare = Fixed64::FromFloat(0.8f);

  const Fixed64Vector3 away = other.position()->DirToXZ(*unit.position());
  const bool sameGroup = unit.IsInSameGroupAs(other);
  Fixed64 contact = unit.radius() + other.radius() - kToleratedOverlap;
  if (sameGroup && !unit.hasArrivedAtDestination && !other.hasArrivedAtDestination) contact -= kToleratedOverlap;

  const Fixed64 distanceSq = away.SqrMagnitude();
  if (distanceSq >= Square(separationDistance + contact) || distanceSq <= kCoincidentDistanceSq) return std::nullopt;

  const auto momentum = [](const UnitFacade& body) { return body.mass() * (1 + body.velocity().Magnitude()); };
  const Fixed64Vector3 force =
      away * (1 - (away.Magnitude() - contact) / separationDistance) * (momentum(other) / momentum(unit));
  return sameGroup ? force * kSameGroupShare : force;
}

void SteerForUnitAvoidanceComponent::Start() {
  SteeringComponent::Start();
  _fovReverseAngleCos = FixedMath::Cos((360 - _unitData->fieldOfView()) / 2 * Fixed64::Deg2Rad);
  _omniAwareRadius = _unitData->radius() * 2;
  ReevaluateState();
}

void SteerForUnitAvoidanceComponent::ReevaluateState() {
  _cosAvoidAngle = FixedMath::Cos(headOnCollisionAngle * Fixed64::Deg2Rad);
}

void SteerForUnitAvoidanceComponent::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  if (_scanner.units().empty()) return;
  const Fixed64Vector3 avoid = Avoid(*input.unit, input.currentPlanarVelocity);
  if (avoid.SqrMagnitude() < Square(minimumAvoidVectorMagnitude)) return;
  output.SetDesiredAcceleration(Fixed64Vector3::ClampMagnitude(avoid / input.deltaTime, input.maxDeceleration));
}

Fixed64Vector3 SteerForUnitAvoidanceComponent::Avoid(const UnitFacade& unit, const Fixed64Vector3& velocity) const {
  const Fixed64Vector3 heading = velocity.Normalized();
  Fixed64Vector3 sum;
  for (const UnitFacade* other : _scanner.units()) {
    if (!GivesWayTo(*other, unit, ignoredUnits) || unit.IsInSameGroupAs(*other)) continue;
    if (!IsInView(*other, unit, heading)) continue;
    sum += GetAvoidVector(unit, velocity, heading, *other);
    if (!accumulateAvoidVectors) break;
  }
  return sum;
}

bool SteerForUnitAvoidanceComponent::IsInView(const UnitFacade& other, const UnitFacade& unit,
                                              const Fixed64Vector3& heading) const {
  const Fixed64Vector3 away = other.position()->DirToXZ(*unit.position());
  const Fixed64 distance = away.Magnitude();
  return distance <= _omniAwareRadius || Fixed64Vector3::Dot(heading, away / distance) <= _fovReverseAngleCos;
}

Fixed64Vector3 SteerForUnitAvoidanceComponent::GetAvoidVector(const UnitFacade& unit, const Fixed64Vector3& velocity,
                                                              const Fixed64Vector3& heading,
                                                              const UnitFacade& other) const {
  const Fixed64Vector3 position = *unit.position();
  const Fixed64Vector3 otherVelocity = other.velocity();
  const Fixed64 radiusSum = unit.radius() + other.radius() + radiusMargin;
  const auto time = CollisionTime(position - *other.position(), velocity - otherVelocity, radiusSum);
  if (!time) return {};

  const Fixed64Vector3 collisionPos = position + velocity * *time;
  const Fixed64Vector3 away = (*other.position() + otherVelocity * *time).DirToXZ(collisionPos);
  const Fixed64 distance = away.Magnitude();
  const Fixed64 strength = radiusSum * Fixed64::Half;
  if (distance == 0 || strength <= 0) return {};

  const Fixed64Vector3 direction = away / distance;
  Fixed64Vector3 avoid = direction * strength;
  if (Fixed64Vector3::Dot(direction, heading) <= _cosAvoidAngle) {
    avoid = {avoid.z, avoid.y, -avoid.x};  // Head-on: step aside rather than back away.
  } else if (preventPassingInFront && unit.determination() < other.determination() &&
             Fixed64Vector3::Dot(otherVelocity, avoid) > 0 && Fixed64Vector3::Dot(velocity, otherVelocity) >= 0) {
    avoid = collisionPos.DirToXZ(position);
  }
  // A neighbour that keeps pace is met only after hours, so the unit's way there can be too long to square in 64 bits.
  const Fixed64 wayToCollision = position.DirToXZ(collisionPos).WideMagnitude();
  return avoid * (velocity.Magnitude() / FixedMath::Max(1, wayToCollision));
}

}  // namespace Brask
