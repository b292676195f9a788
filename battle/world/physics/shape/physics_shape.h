// What circles and polygons have in common.
#pragma once

#include <any>
#include <utility>

#include "battle/world/physics/physics_aabb.h"
#include "battle/world/physics/physics_pool.h"
#include "battle/world/physics/ray_cast.h"
#include "core/base/checked.h"

namespace Brask {

class PhysicsBody;

// A shape holds its geometry twice. Collisions use the world-space copy, which follows the body. Queries use the
// fixed body-space copy, so that asking about the past needs only the body's old position and facing.
class PhysicsShape {
 public:
  enum class ShapeType { Circle = 0, Polygon = 1 };

  virtual ~PhysicsShape() = default;

  virtual ShapeType Type() const = 0;
  virtual void Reset();

  // The material's values are never negative.
  void Initialize(Fixed64 density, Fixed64 friction, Fixed64 restitution);
  void ReInitialize(Fixed64 density, Fixed64 friction, Fixed64 restitution);
  void AssignBody(PhysicsBody& body);
  void OnBodyPositionUpdated() { ApplyBodyPosition(); }

  // Puts a circle before a polygon, and leaves shapes of one type as they are.
  static void OrderShapes(const PhysicsShape*& sa, const PhysicsShape*& sb) {
    if (sb->Type() < sa->Type()) std::swap(sa, sb);
  }

  const PhysicsAABB& AABB() const { return worldSpaceAABB; }

  // All in body space.
  bool QueryPoint(Fixed64Vector2 point) const;
  bool QueryCircle(Fixed64Vector2 origin, Fixed64 radius) const;
  bool RayCast(const PhysicsRayCast& ray, PhysicsRayResult& result) const;
  bool CircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const;

  Ptr<IPhysicsPool<PhysicsShape>> Pool;
  std::any UserData;
  Ptr<PhysicsBody> Body;
  Fixed64 Density;
  Fixed64 Friction;
  Fixed64 Restitution;
  Fixed64 Area;
  Fixed64 Mass;
  Fixed64 Inertia;  // Per unit of mass, about the body's origin.

 protected:
  // Derives the body-space geometry, then area, mass and inertia.
  virtual void ComputeMetrics() = 0;
  // Derives the world-space geometry and box.
  virtual void ApplyBodyPosition() = 0;

  virtual bool ShapeQueryPoint(Fixed64Vector2 point) const = 0;
  virtual bool ShapeQueryCircle(Fixed64Vector2 origin, Fixed64 radius) const = 0;
  virtual bool ShapeRayCast(const PhysicsRayCast& ray, PhysicsRayResult& result) const = 0;
  virtual bool ShapeCircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const = 0;

  void SetAreaAndMass(Fixed64 area);

  PhysicsAABB worldSpaceAABB;
  PhysicsAABB bodySpaceAABB;
};

}  // namespace Brask
