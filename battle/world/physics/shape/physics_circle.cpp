/*
 * Keeps a circle's centre in world and body space and answers queries against the body-space one.
 * The circle starts from a world-space centre, ComputeMetrics turns that into the fixed body-space
 * centre once a body is assigned, and ApplyBodyPosition then derives the world copy from it after
 * each move.
 */
#include "battle/world/physics/shape/physics_circle.h"

#include "battle/world/physics/collision/collision.h"
#include "battle/world/physics/physics_body.h"

namespace Brask {

void PhysicsCircle::InitializeFromWorldSpace(Fixed64Vector2 origin, Fixed64 radius, Fixed64 density, Fixed64 friction,
                                             Fixed64 restitution) {
  Initialize(density, friction, restitution);
  worldSpaceOrigin = origin;
  radius_ = radius;
  sqrRadius = radius * radius;
  worldSpaceAABB = PhysicsAABB(origin, radius);
}

void PhysicsCircle::Reset() {
  PhysicsShape::Reset();
  worldSpaceOrigin = bodySpaceOrigin = Fixed64Vector2();
  radius_ = sqrRadius = 0;
}

void PhysicsCircle::ComputeMetrics() {
  bodySpaceOrigin = Body->WorldToBodyPointCurrent(worldSpaceOrigin);
  bodySpaceAABB = PhysicsAABB(bodySpaceOrigin, radius_);
  SetAreaAndMass(sqrRadius * Fixed64::Pi);
  // Half the squared radius is a disc's own inertia per unit of mass, and the second term shifts
  // it to the body's origin. Radius 2 centred at (3, 0) gives 2 + 9 = 11.
  Inertia = sqrRadius / Fixed64(2) + bodySpaceOrigin.SqrMagnitude();
}

void PhysicsCircle::ApplyBodyPosition() {
  worldSpaceOrigin = Body->BodyToWorldPointCurrent(bodySpaceOrigin);
  worldSpaceAABB = PhysicsAABB(worldSpaceOrigin, radius_);
}

bool PhysicsCircle::ShapeQueryPoint(Fixed64Vector2 point) const {
  return Collision::TestPointCircleSimple(point, bodySpaceOrigin, radius_);
}

bool PhysicsCircle::ShapeQueryCircle(Fixed64Vector2 origin, Fixed64 radius) const {
  return Collision::TestCircleCircleSimple(bodySpaceOrigin, origin, radius_, radius);
}

bool PhysicsCircle::ShapeRayCast(const PhysicsRayCast& ray, PhysicsRayResult& result) const {
  return Collision::CircleRayCast(*this, bodySpaceOrigin, sqrRadius, ray, result);
}

// Sweeping a circle at this one is the same as casting a ray at a circle whose radius is the sum
// of both.
bool PhysicsCircle::ShapeCircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const {
  return Collision::CircleRayCast(*this, bodySpaceOrigin, PhysicsMath::Square(radius_ + radius), ray, result);
}

}  // namespace Brask
