/*
 * Works out a ray's inverse direction and signs once, at construction, so that box tests need not
 * repeat the divisions. It also finds the body behind a hit and supplies the ready-made filters.
 */
#include "battle/world/physics/ray_cast.h"

#include "battle/world/physics/physics_body.h"
#include "battle/world/physics/shape/physics_shape.h"

namespace Brask {

PhysicsRayCast::PhysicsRayCast(Fixed64Vector2 origin, Fixed64Vector2 direction, Fixed64 distance)
    : origin(origin),
      direction(direction),
      invDirection(Fixed64::One / direction.x, Fixed64::One / direction.y),
      distance(distance),
      signX(direction.x < 0),
      signY(direction.y < 0) {}

// From (0, 0) to (3, 4) this gives direction (0.6, 0.8) and distance 5, so hit distances along the
// ray are true lengths.
PhysicsRayCast::PhysicsRayCast(Fixed64Vector2 origin, Fixed64Vector2 destination)
    : PhysicsRayCast(origin, (destination - origin).Normalized(), (destination - origin).Magnitude()) {}

Ptr<PhysicsBody> PhysicsRayResult::Body() const { return shape ? shape->Body : nullptr; }

namespace PhysicsUtil {

bool Filter_StaticOnly(const PhysicsBody& body) { return body.IsStatic(); }
bool Filter_DynamicOnly(const PhysicsBody& body) { return !body.IsStatic(); }
bool Filter_All(const PhysicsBody& body) { return true; }

}  // namespace PhysicsUtil
}  // namespace Brask
