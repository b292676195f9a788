/*
 * Computes the accelerations that move and turn a unit. The movement helpers choose a wanted
 * planar velocity and derive the acceleration that reaches it within a step, mostly capped by the
 * unit's limits. A group adds up the weighted answers of its enabled members. The arrival code
 * lowers the speed near the goal and keeps hasArrived and slowingDistance between steps, while the
 * turning code slows by the cosine between facing and target. Both divide by deltaTime, so a step
 * must not have zero length.
 */
#include "battle/world/steering/steering_component.h"

#include <cmath>

#include "battle/world/unit/unit_facade.h"
#include "core/base/error.h"
#include "core/containers/list.h"
#include "core/math/fixed_math.h"

namespace Brask {
namespace {

// The acceleration that reaches `velocity` in one step.
Fixed64Vector3 AccelerationTo(const Fixed64Vector3& velocity, const SteeringInput& input) {
  // Uncapped: going from 3 to 5 in a step of 0.1 asks for 20. Callers that need a limit apply it
  // themselves.
  return (velocity - input.currentPlanarVelocity) / input.deltaTime;
}

Fixed64 Log10(float value) { return Fixed64::FromDouble(std::log10(static_cast<double>(value))); }

}  // namespace

void SteeringComponent::GetSteering(const SteeringInput& input, SteeringOutput& output) {
  GetDesiredSteering(input, output);
  // Calling GetDesiredSteering directly would lose the weight. Nested weights multiply: a member
  // of weight 2 in a group of weight 3 counts six times.
  if (output.hasOutput()) output.SetDesiredAcceleration(output.desiredAcceleration() * weight);
}

Fixed64Vector3 SteeringComponent::Seek(const Fixed64Vector3& position, const Fixed64Vector3& destination,
                                       const SteeringInput& input, Fixed64 maxAcceleration) {
  const Fixed64Vector3 velocity = position.DirToXZ(destination).Normalized() * input.desiredSpeed;
  return Fixed64Vector3::ClampMagnitude(AccelerationTo(velocity, input), maxAcceleration);
}

Fixed64Vector3 SteeringComponent::Seek(const Fixed64Vector3& position, const Fixed64Vector3& destination,
                                       const SteeringInput& input) {
  return Seek(position, destination, input, input.maxAcceleration);
}

Fixed64Vector3 SteeringComponent::Seek(const Fixed64Vector3& destination, const SteeringInput& input,
                                       Fixed64 maxAcceleration) {
  return Seek(*input.unit->position(), destination, input, maxAcceleration);
}

Fixed64Vector3 SteeringComponent::Seek(const Fixed64Vector3& destination, const SteeringInput& input) {
  return Seek(destination, input, input.maxAcceleration);
}

Fixed64Vector3 SteeringComponent::Flee(const Fixed64Vector3& position, const Fixed64Vector3& from,
                                       const SteeringInput& input) {
  // Seeking from the threat to the unit gives a velocity that points away: with the threat at x =
  // 1 and the unit at x = 3, it runs toward positive x.
  return Seek(from, position, input);
}

Fixed64Vector3 SteeringComponent::Flee(const Fixed64Vector3& from, const SteeringInput& input) {
  return Flee(*input.unit->position(), from, input);
}

Fixed64Vector3 SteeringComponent::Arrive(const SteeringInput& input) { return Arrive(input.deltaTime, input); }

Fixed64Vector3 SteeringComponent::Arrive(Fixed64 timeToTarget, const SteeringInput& input) {
  // A time shorter than the step would brake past standstill: a speed of 4 stopped in 0.05 gives
  // -80, which over a step of 0.1 ends at -4.
  const Fixed64 time = FixedMath::Max(timeToTarget, input.deltaTime);
  return Fixed64Vector3::ClampMagnitude(-input.currentPlanarVelocity / time, input.maxDeceleration);
}

void SteeringGroup::Add(SteeringComponent& member) {
  if (member.priority != priority) throw ArgumentError("Invalid priority");
  steeringComponents.push_back(&member);
}

void SteeringGroup::Remove(SteeringComponent& member) { Brask::Remove(steeringComponents, &member); }

void SteeringGroup::GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) {
  // An index checked against a fresh count stays valid if a member changes the group while it is
  // being asked; the iterators of a range loop might not.
  for (int32_t i = 0; i < Count(steeringComponents); ++i) {
    if (!steeringComponents[i]->enabled) continue;
    SteeringOutput memberOutput;
    steeringComponents[i]->GetSteering(input, memberOutput);
    // Merged before the silence check, so a member that gives no acceleration can still set this
    // flag.
    output.overrideHeightNavigation |= memberOutput.overrideHeightNavigation;
    if (!memberOutput.hasOutput()) continue;

    output.SetDesiredAcceleration(output.desiredAcceleration() + memberOutput.desiredAcceleration());
    output.SetVerticalForce(output.verticalForce() + memberOutput.verticalForce());
    output.maxAllowedSpeed = FixedMath::Max(output.maxAllowedSpeed, memberOutput.maxAllowedSpeed);
    output.SetPause(output.pause() || memberOutput.pause());
  }
}

void SteeringGroup::Stop() {
  for (SteeringComponent* member : steeringComponents) member->Stop();
}

void ArrivalBase::Awake() {
  // The automatic distance has to start at zero because it can only grow; the default of 5.5 would
  // otherwise be its lower bound. A distance set by hand is kept.
  if (autoCalculateSlowingDistance) slowingDistance = 0;
}

Fixed64Vector3 ArrivalBase::Arrive(const Fixed64Vector3& destination, const SteeringInput& input) {
  return Arrive(destination, input, input.desiredSpeed);
}

Fixed64Vector3 ArrivalBase::Arrive(const Fixed64Vector3& destination, const SteeringInput& input,
                                   Fixed64 desiredSpeed) {
  constexpr Fixed64 kTolerance = Fixed64::FromFloat(0.1f);
  const Fixed64Vector3 direction = input.unit->position()->DirToXZ(destination);
  const Fixed64 distance = direction.Magnitude();
  const Fixed64 remaining = distance - arrivalDistance;
  // With the default arrivalDistance of 0.2, the unit has arrived within 0.3 of the point.
  hasArrived = remaining <= kTolerance;
  if (hasArrived) {
    // Ends this approach, so that the next one does not inherit its slowing distance.
    if (autoCalculateSlowingDistance) slowingDistance = 0;
    return AccelerationTo(Fixed64Vector3::zero, input);
  }

  if (autoCalculateSlowingDistance) CalculateRequiredSlowingDistance(input);
  // At a slowing distance of 4 with 2 remaining, the linear factor halves the speed. The factor is
  // only asked for when slowingDistance exceeds a positive remainder, so it never divides by zero.
  const Fixed64 speed = remaining < slowingDistance ? desiredSpeed * SlowingFactor(remaining) : desiredSpeed;
  // The minimum speed keeps the taper from reducing the approach to a crawl.
  const Fixed64Vector3 velocity = direction / distance * FixedMath::Max(speed, input.unit->minimumSpeed());
  const bool isBraking = velocity.SqrMagnitude() < input.currentPlanarVelocity.SqrMagnitude();
  return Fixed64Vector3::ClampMagnitude(AccelerationTo(velocity, input),
                                        isBraking ? input.maxDeceleration : input.maxAcceleration);
}

Fixed64 ArrivalBase::SlowingFactor(Fixed64 remainingDistance) const {
  if (slowingAlgorithm == SlowingAlgorithm::Linear) return remainingDistance / slowingDistance;
  // Runs from 0 at the goal to 1 at the slowing distance, like the linear form, but stays higher
  // between: halfway it gives log10(5.5), about 0.74. More speed is thus left to lose near the
  // goal, which is why the required distance gets a margin.
  return Log10((9 / slowingDistance * remainingDistance + 1).AsFloat());
}

void ArrivalBase::CalculateRequiredSlowingDistance(const SteeringInput& input) {
  constexpr Fixed64 kLogarithmicMargin = Fixed64::FromFloat(1.1f);
  // The braking distance is v² / 2a: speed 6 and deceleration 3 need 6. The logarithmic form makes
  // that 6.6, rounds up to 7 and adds 1, giving 8.
  Fixed64 required = FixedMath::Square(input.currentPlanarVelocity.Magnitude()) / (2 * input.maxDeceleration);
  if (slowingAlgorithm == SlowingAlgorithm::Logarithmic) {
    required = FixedMath::Ceiling(required * kLogarithmicMargin) + 1;
  }
  // Speed falls during braking, and a distance that shrank with it would raise the factor and let
  // the unit speed up again.
  slowingDistance = FixedMath::Max(slowingDistance, required);
}

// The destination only gives the heading, while the distance decides the speed, so a unit can pass
// a near path node without slowing when much of the path remains.
bool ArrivalBase::Arrive(const Fixed64Vector3& destination, Fixed64 remainingDistance, const SteeringInput& input,
                         SteeringOutput& output) {
  constexpr Fixed64 kTolerance = Fixed64::FromFloat(0.01f);
  const Fixed64 remaining = remainingDistance - arrivalDistance;
  hasArrived = remaining <= kTolerance;
  if (hasArrived) return true;

  slowingDistance = input.currentPlanarVelocity.SqrMagnitude() / (2 * input.maxDeceleration);
  // The root is the speed from which full deceleration stops in exactly the remaining distance:
  // deceleration 4 with 2 left allows 4, even if 6 is desired.
  const Fixed64 speed = FixedMath::Min(FixedMath::Sqrt(2 * input.maxDeceleration * remaining), input.desiredSpeed);
  const Fixed64Vector3 velocity = input.unit->position()->DirToXZ(destination).Normalized() * speed;
  const Fixed64Vector3 acceleration = AccelerationTo(velocity, input);
  const bool isBraking = speed < input.desiredSpeed;
  // A cap during braking could leave the unit above that speed curve and carry it past the goal.
  output.SetDesiredAcceleration(isBraking ? acceleration
                                          : Fixed64Vector3::ClampMagnitude(acceleration, input.maxAcceleration));
  return false;
}

Fixed64 OrientationComponent::GetAngularAcceleration(const Fixed64Vector3& targetOrientation,
                                                     const SteeringInput& input) const {
  constexpr Fixed64 kAlignedCosine = Fixed64::FromFloat(0.99999f);
  constexpr Fixed64 kSlowestTurn = Fixed64::FromFloat(0.1f);
  const Fixed64 cosine = Fixed64Vector3::Dot(input.unit->forward(), targetOrientation);
  if (cosine > kAlignedCosine) return -input.currentAngularSpeed / input.deltaTime;

  Fixed64 targetSpeed = input.desiredAngularSpeed;
  // The cosine grows as the unit lines up, so the turn slows above the threshold; the default 0.8
  // is about 37 degrees off.
  if (cosine > slowingDistance) {
    targetSpeed *= SlowingFactor(cosine);
    // Zero acceleration keeps the present turning speed, so the unit coasts on until the alignment
    // check above brakes it.
    if (targetSpeed < kSlowestTurn) return 0;
  }
  // The sign only quickens or slows the turn; no side to turn to is chosen here.
  return FixedMath::Clamp((targetSpeed - input.currentAngularSpeed) / input.deltaTime, -input.maxAngularAcceleration,
                          input.maxAngularAcceleration);
}

Fixed64 OrientationComponent::SlowingFactor(Fixed64 cosine) const {
  // With the default span of 0.2, a cosine of 0.9 gives 0.5, or about 0.74 logarithmically. A
  // threshold of 1 would make the span zero, but then the caller never asks for a factor.
  const Fixed64 span = 1 - slowingDistance;
  if (slowingAlgorithm == SlowingAlgorithm::Linear) return (1 - cosine) / span;
  return Log10((9 / span * (1 - cosine)).AsFloat() + 1.0f);
}

}  // namespace Brask
