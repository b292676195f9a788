// The bases of the components that tell a unit how to accelerate and how to turn.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/container/component_base.h"
#include "battle/world/steering/steering_io.h"

namespace Brask {

// How a speed falls off near its goal.
enum class SlowingAlgorithm { Linear = 0, Logarithmic = 1 };

// A behaviour that asks for an acceleration, or stays silent and leaves the step to lower priorities.
class SteeringComponent : public ComponentBase {
 public:
  // The desired steering, with its acceleration weighted.
  void GetSteering(const SteeringInput& input, SteeringOutput& output);
  virtual void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) = 0;
  // Drops the behaviour's goal, if it has one.
  virtual void Stop() {}

  // The planar acceleration toward `destination` at the desired speed.
  static Fixed64Vector3 Seek(const Fixed64Vector3& position, const Fixed64Vector3& destination,
                             const SteeringInput& input, Fixed64 maxAcceleration);
  static Fixed64Vector3 Seek(const Fixed64Vector3& position, const Fixed64Vector3& destination,
                             const SteeringInput& input);
  static Fixed64Vector3 Seek(const Fixed64Vector3& destination, const SteeringInput& input, Fixed64 maxAcceleration);
  static Fixed64Vector3 Seek(const Fixed64Vector3& destination, const SteeringInput& input);
  static Fixed64Vector3 Flee(const Fixed64Vector3& position, const Fixed64Vector3& from, const SteeringInput& input);
  static Fixed64Vector3 Flee(const Fixed64Vector3& from, const SteeringInput& input);
  // Braking, within one step or within `timeToTarget`.
  static Fixed64Vector3 Arrive(const SteeringInput& input);
  static Fixed64Vector3 Arrive(Fixed64 timeToTarget, const SteeringInput& input);

  Fixed64 weight = 1;
  int32_t priority = 0;
};

// The sum of the steering components of one priority.
class SteeringGroup final : public SteeringComponent {
 public:
  explicit SteeringGroup(int32_t groupPriority) { priority = groupPriority; }

  void Add(SteeringComponent& member);
  void Remove(SteeringComponent& member);
  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;
  void Stop() override;

 private:
  std::vector<SteeringComponent*> steeringComponents;
};

// A steering component that slows down so as to stop at its goal.
class ArrivalBase : public SteeringComponent {
 public:
  void Awake() override;

  using SteeringComponent::Arrive;
  // The acceleration toward a point at which the unit is to stop. Sets `hasArrived`.
  Fixed64Vector3 Arrive(const Fixed64Vector3& destination, const SteeringInput& input);
  Fixed64Vector3 Arrive(const Fixed64Vector3& destination, const SteeringInput& input, Fixed64 desiredSpeed);
  // Steers at `destination` so as to stop after `remainingDistance`. True, with no output, on arrival.
  bool Arrive(const Fixed64Vector3& destination, Fixed64 remainingDistance, const SteeringInput& input,
              SteeringOutput& output);
  // Within one approach the slowing distance only grows.
  void CalculateRequiredSlowingDistance(const SteeringInput& input);

  Fixed64 slowingDistance = Fixed64::FromFloat(5.5f);
  bool autoCalculateSlowingDistance = true;
  Fixed64 arrivalDistance = Fixed64::FromFloat(0.2f);
  SlowingAlgorithm slowingAlgorithm = SlowingAlgorithm::Linear;
  bool hasArrived = false;

 private:
  Fixed64 SlowingFactor(Fixed64 remainingDistance) const;
};

// A behaviour that asks for a direction to face, or stays silent.
class OrientationComponent : public ComponentBase {
 public:
  virtual void GetOrientation(const SteeringInput& input, OrientationOutput& output) = 0;
  Fixed64 GetAngularAcceleration(const Fixed64Vector3& targetOrientation, const SteeringInput& input) const;

  int32_t priority = 0;
  Fixed64 slowingDistance = Fixed64::FromFloat(0.8f);  // The cosine of the angle at which the turn slows.
  SlowingAlgorithm slowingAlgorithm = SlowingAlgorithm::Linear;

 private:
  Fixed64 SlowingFactor(Fixed64 cosine) const;
};

}  // namespace Brask
