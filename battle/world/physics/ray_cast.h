// Rays, their hits, and the callables that steer queries and collisions.
#pragma once

#include <functional>

#include "core/base/checked.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_vector2.h"

namespace Brask {

class PhysicsBody;
class PhysicsShape;

// A ray of finite length, with what the box test needs worked out in advance.
struct PhysicsRayCast {
  // The direction is taken as it is.
  PhysicsRayCast(Fixed64Vector2 origin, Fixed64Vector2 direction, Fixed64 distance);
  PhysicsRayCast(Fixed64Vector2 origin, Fixed64Vector2 destination);

  Fixed64Vector2 origin;
  Fixed64Vector2 direction;
  Fixed64Vector2 invDirection;  // -1 where the direction is 0, as with every division by zero.
  Fixed64 distance;
  bool signX;  // The component is negative.
  bool signY;
};

// The nearest hit so far, over every cast that was given this result.
struct PhysicsRayResult {
  bool IsValid() const { return static_cast<bool>(shape); }
  // The ray starts inside the shape.
  bool IsContained() const { return shape && distance == 0; }
  Ptr<PhysicsBody> Body() const;
  Fixed64Vector2 ComputePoint(const PhysicsRayCast& cast) const { return cast.origin + cast.direction * distance; }

  void Reset() { shape = nullptr; }
  void SetContained(const PhysicsShape& container) { *this = {&container, 0, {}}; }
  // Of equally near hits the first stays.
  void Set(const PhysicsShape& hit, Fixed64 hitDistance, Fixed64Vector2 hitNormal) {
    if (!shape || hitDistance < distance) *this = {&hit, hitDistance, hitNormal};
  }

  Ptr<const PhysicsShape> shape;
  Fixed64 distance;
  Fixed64Vector2 normal;
};

// True includes the body; an empty filter includes all.
using PhysicsBodyFilter = std::function<bool(const PhysicsBody&)>;
// False vetoes a collision of the filter's own body, the first, with the second.
using PhysicsCollisionFilter = std::function<bool(const PhysicsBody&, const PhysicsBody&)>;
// Called for each ray of an explosion and each target that it reaches. The weights of all rays add up to about 1.
using PhysicsExplosionCallback = std::function<void(const PhysicsRayCast&, const PhysicsRayResult&, Fixed64 rayWeight)>;

// Ready-made body filters, named for what they let through.
namespace PhysicsUtil {

bool Filter_StaticOnly(const PhysicsBody& body);
bool Filter_DynamicOnly(const PhysicsBody& body);
bool Filter_All(const PhysicsBody& body);

}  // namespace PhysicsUtil
}  // namespace Brask
