// The circle, the shape of every map actor.
#pragma once

#include "battle/world/physics/shape/physics_shape.h"

namespace Brask {

class PhysicsCircle final : public PhysicsShape {
 public:
  void InitializeFromWorldSpace(Fixed64Vector2 origin, Fixed64 radius, Fixed64 density, Fixed64 friction,
                                Fixed64 restitution);

  // Circle is the lowest type value, which is how OrderShapes comes to put it first.
  ShapeType Type() const override { return ShapeType::Circle; }
  void Reset() override;

  // In world space.
  Fixed64Vector2 Origin() const { return worldSpaceOrigin; }
  Fixed64 Radius() const { return radius_; }

 private:
  void ComputeMetrics() override;
  void ApplyBodyPosition() override;
  bool ShapeQueryPoint(Fixed64Vector2 point) const override;
  bool ShapeQueryCircle(Fixed64Vector2 origin, Fixed64 radius) const override;
  bool ShapeRayCast(const PhysicsRayCast& ray, PhysicsRayResult& result) const override;
  bool ShapeCircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const override;

  // The source of the body-space centre in ComputeMetrics, and afterwards overwritten from it by
  // ApplyBodyPosition.
  Fixed64Vector2 worldSpaceOrigin;
  Fixed64 radius_;
  // Must always match radius_. Ray casts, area and inertia read it without working it out again.
  Fixed64 sqrRadius;
  // Not usable until a body is assigned, as the conversion needs one.
  Fixed64Vector2 bodySpaceOrigin;
};

}  // namespace Brask
