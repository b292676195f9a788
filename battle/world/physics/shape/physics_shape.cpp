/*
 * Carries the setup and the query entry points that all shapes share. Material values come first,
 * then AssignBody lets the shape derive its metrics. Each query tries the body-space box before
 * the costlier test of the concrete shape.
 */
#include "battle/world/physics/shape/physics_shape.h"

#include "battle/world/physics/physics_config.h"

namespace Brask {

// Leaves Pool alone.
void PhysicsShape::Reset() {
  UserData.reset();
  Body = nullptr;
  Density = Friction = Restitution = Area = Mass = Inertia = 0;
  worldSpaceAABB = bodySpaceAABB = {};
}

void PhysicsShape::Initialize(Fixed64 density, Fixed64 friction, Fixed64 restitution) {
  Density = density;
  Friction = friction;
  Restitution = restitution;
}

// Mass depends on density, so new material values need the metrics worked out again. A body must
// already be assigned.
void PhysicsShape::ReInitialize(Fixed64 density, Fixed64 friction, Fixed64 restitution) {
  Initialize(density, friction, restitution);
  ComputeMetrics();
}

void PhysicsShape::AssignBody(PhysicsBody& body) {
  // Must be set before ComputeMetrics, which converts world geometry through the body.
  Body = &body;
  ComputeMetrics();
}

void PhysicsShape::SetAreaAndMass(Fixed64 area) {
  Area = area;
  Mass = area * Density * PhysicsConfig::AreaMassRatio;
}

bool PhysicsShape::QueryPoint(Fixed64Vector2 point) const {
  return bodySpaceAABB.QueryPoint(point) && ShapeQueryPoint(point);
}

bool PhysicsShape::QueryCircle(Fixed64Vector2 origin, Fixed64 radius) const {
  return bodySpaceAABB.QueryCircleApprox(origin, radius) && ShapeQueryCircle(origin, radius);
}

bool PhysicsShape::RayCast(const PhysicsRayCast& ray, PhysicsRayResult& result) const {
  return bodySpaceAABB.RayCast(ray) && ShapeRayCast(ray, result);
}

bool PhysicsShape::CircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const {
  return bodySpaceAABB.CircleCastApprox(ray, radius) && ShapeCircleCast(ray, radius, result);
}

}  // namespace Brask
