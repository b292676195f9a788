// The behaviours that keep units out of one another. They read the list of a SteeringScanner.
#pragma once

#include <cstdint>
#include <optional>

#include "battle/world/container/attribute_mask.h"
#include "battle/world/steering/steering_component.h"

namespace Brask {

class SteeringScanner;

// What separation and pushing share: the mean of one force per close neighbour, turned into an acceleration.
class NeighbourRepulsion {
 public:
  int32_t maximumUnitsToConsider = 10;  // Applies only to a scanner that sorts.
  Fixed64 separationDistance = Fixed64::FromFloat(0.2f);
  Fixed64 minimumForceMagnitude = Fixed64::FromFloat(0.01f);
  Fixed64 separationStrength = Fixed64::FromFloat(0.5f);  // The share of the acceleration used while under way.
  AttributeMask ignoredUnits;

 protected:
  explicit NeighbourRepulsion(const SteeringScanner& scanner) : _scanner(scanner) {}
  ~NeighbourRepulsion() = default;

  void Repel(const SteeringInput& input, SteeringOutput& output) const;
  // None leaves the neighbour out of the mean.
  virtual std::optional<Fixed64Vector3> ForceFrom(const UnitFacade& other, const UnitFacade& unit) const = 0;

 private:
  const SteeringScanner& _scanner;
};

// Of two overlapping units, moves the faster one out.
class SteerForSeparationComponent final : public ArrivalBase, public NeighbourRepulsion {
 public:
  // Next to a blocked cell only Disable changes anything.
  enum class SeparationMode { AvoidCollision = 0, MaintainFullSeparation = 1, Disable = 2 };

  explicit SteerForSeparationComponent(const SteeringScanner& scanner) : NeighbourRepulsion(scanner) {}

  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;

  SeparationMode blockedNeighboursBehaviour = SeparationMode::AvoidCollision;

 private:
  std::optional<Fixed64Vector3> ForceFrom(const UnitFacade& other, const UnitFacade& unit) const override;
};

// Lets heavy and fast neighbours shove the unit aside.
class SteerForPushComponent final : public SteeringComponent, public NeighbourRepulsion {
 public:
  explicit SteerForPushComponent(const SteeringScanner& scanner) : NeighbourRepulsion(scanner) {}

  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override { Repel(input, output); }

 private:
  std::optional<Fixed64Vector3> ForceFrom(const UnitFacade& other, const UnitFacade& unit) const override;
};

// Steers clear of collisions that the present velocities predict.
class SteerForUnitAvoidanceComponent final : public SteeringComponent {
 public:
  explicit SteerForUnitAvoidanceComponent(const SteeringScanner& scanner) : _scanner(scanner) {}

  void Start() override;
  // To be called after `headOnCollisionAngle` has changed.
  void ReevaluateState();
  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;

  Fixed64 radiusMargin = Fixed64::FromFloat(0.1f);
  bool accumulateAvoidVectors = false;  // When off, only the first neighbour in view counts, even if it is no threat.
  Fixed64 headOnCollisionAngle = 175;   // Degrees.
  Fixed64 minimumAvoidVectorMagnitude = Fixed64::FromFloat(0.25f);
  bool preventPassingInFront = false;
  AttributeMask ignoredUnits;

 private:
  Fixed64Vector3 Avoid(const UnitFacade& unit, const Fixed64Vector3& velocity) const;
  bool IsInView(const UnitFacade& other, const UnitFacade& unit, const Fixed64Vector3& heading) const;
  Fixed64Vector3 GetAvoidVector(const UnitFacade& unit, const Fixed64Vector3& velocity, const Fixed64Vector3& heading,
                                const UnitFacade& other) const;

  const SteeringScanner& _scanner;
  Fixed64 _fovReverseAngleCos;
  Fixed64 _omniAwareRadius;
  Fixed64 _cosAvoidAngle;
};

}  // namespace Brask
