#include "battle/world/physics/shape/physics_circle.h"

#include "battle/world/physics/collision/collision.h"
#include "battle/world/physics/physics_body.h"

namespace Brask {

void PhysicsCircle::InitializeFromWorldSpace(Fixed64Vector2 origin, Fixed64 radius, Fixed64 density, Fixed64 friction,
                                             Fixed64 restitution) {
  Initialize(density, friction, restitution);
  worldSpaceOrigin_ = origin;
  radius_ = radius;
  sqrRadius_ = radius * radius;
  worldSpaceAABB = PhysicsAABB(origin, radius);
}

void PhysicsCircle::Reset() {
  PhysicsShape::Reset();
  worldSpaceOrigin_ = bodySpaceOrigin_ = Fixed64Vector2();
  radius_ = sqrRadius_ = 0;
}

void PhysicsCircle::ComputeMetrics() {
  bodySpaceOrigin_ = Body->WorldToBodyPointCurrent(worldSpaceOrigin_);
  bodySpaceAABB = PhysicsAABB(bodySpaceOrigin_, radius_);
  SetAreaAndMass(sqrRadius_ * Fixed64::Pi);
  Inertia = sqrRadius_ / Fixed64(2) + bodySpaceOrigin_.SqrMagnitude();
}

void PhysicsCircle::ApplyBodyPosition() {
  worldSpaceOrigin_ = Body->BodyToWorldPointCurrent(bodySpaceOrigin_);
  worldSpaceAABB = PhysicsAABB(worldSpaceOrigin_, radius_);
}

bool PhysicsCircle::ShapeQueryPoint(Fixed64Vector2 point) const {
  return Collision::TestPointCircleSimple(point, bodySpaceOrigin_, radius_);
}

bool PhysicsCircle::ShapeQueryCircle(Fixed64Vector2 origin, Fixed64 radius) const {
  return Collision::TestCircleCircleSimple(bodySpaceOrigin_, origin, radius_, radius);
}

bool PhysicsCircle::ShapeRayCast(const PhysicsRayCast& ray, PhysicsRayResult& result) const {
  return Collision::CircleRayCast(*this, bodySpaceOrigin_, sqrRadius_, ray, result);
}

bool PhysicsCircle::ShapeCircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const {
  return Collision::CircleRayCast(*this, bodySpaceOrigin_, PhysicsMath::Square(radius_ + radius), ray, result);
}

}  // namespace Brask
