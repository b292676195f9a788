// The narrow phase: exact tests between shapes.
#pragma once

#include <cstdint>
#include <span>

#include "battle/world/physics/physics_math.h"
#include "battle/world/physics/ray_cast.h"
#include "core/base/checked.h"

namespace Brask {

class Manifold;
class PhysicsShape;
class PhysicsWorld;

namespace Collision {

// A manifold from the world's pool, or none when the shapes are apart. Between a circle and a polygon the circle is
// shape A; between polygons it is the one whose edge overlaps least, and the manifold may hold no contact.
Ptr<Manifold> Dispatch(PhysicsWorld& world, const PhysicsShape& sa, const PhysicsShape& sb);

// The edge that a circle overlaps least, the first of equals, or -1 when an edge separates them.
int32_t FindAxisMaxPenetration(Fixed64Vector2 origin, Fixed64 radius, std::span<const Physics::Axis> axes,
                               Fixed64& penetration);
// The edge that a point lies farthest outside of, with that distance negated; -1 and 0 for a point inside.
int32_t FindAxisShortestDistance(Fixed64Vector2 point, std::span<const Physics::Axis> axes, Fixed64& minDistance);

// Touching counts.
bool TestPointCircleSimple(Fixed64Vector2 point, Fixed64Vector2 origin, Fixed64 radius);
bool TestCircleCircleSimple(Fixed64Vector2 originA, Fixed64Vector2 originB, Fixed64 radiusA, Fixed64 radiusB);

// Casts a ray at a circle and records a hit as one on the shape.
bool CircleRayCast(const PhysicsShape& shape, Fixed64Vector2 shapeOrigin, Fixed64 sqrRadius, const PhysicsRayCast& ray,
                   PhysicsRayResult& result);

}  // namespace Collision
}  // namespace Brask
