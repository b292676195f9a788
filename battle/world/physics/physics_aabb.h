// The axis-aligned box of the physics; x grows to the right and y upwards.
#pragma once

#include <algorithm>

#include "battle/world/physics/ray_cast.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_vector2.h"

namespace Brask {

// Points on an edge are inside, but boxes that only touch do not intersect.
struct PhysicsAABB {
  constexpr PhysicsAABB() = default;
  constexpr PhysicsAABB(Fixed64 top, Fixed64 bottom, Fixed64 left, Fixed64 right)
      : top(top), bottom(bottom), left(left), right(right) {}
  constexpr PhysicsAABB(Fixed64Vector2 center, Fixed64Vector2 extents)
      : PhysicsAABB(center.y + extents.y, center.y - extents.y, center.x - extents.x, center.x + extents.x) {}
  constexpr PhysicsAABB(Fixed64Vector2 center, Fixed64 radius) : PhysicsAABB(center, Fixed64Vector2(radius, radius)) {}

  static constexpr PhysicsAABB CreateExpanded(const PhysicsAABB& box, Fixed64 amount) {
    return {box.top + amount, box.bottom - amount, box.left - amount, box.right + amount};
  }
  static constexpr PhysicsAABB CreateMerged(const PhysicsAABB& a, const PhysicsAABB& b) {
    return {std::max(a.top, b.top), std::min(a.bottom, b.bottom), std::min(a.left, b.left), std::max(a.right, b.right)};
  }
  // The box together with everything that it crosses on a move by v.
  static constexpr PhysicsAABB CreateSwept(PhysicsAABB box, Fixed64Vector2 v) {
    (v.x < 0 ? box.left : box.right) += v.x;
    (v.y < 0 ? box.bottom : box.top) += v.y;
    return box;
  }

  constexpr Fixed64Vector2 TopLeft() const { return {left, top}; }
  constexpr Fixed64Vector2 TopRight() const { return {right, top}; }
  constexpr Fixed64Vector2 BottomLeft() const { return {left, bottom}; }
  constexpr Fixed64Vector2 BottomRight() const { return {right, bottom}; }
  constexpr Fixed64 Width() const { return right - left; }
  constexpr Fixed64 Height() const { return top - bottom; }
  constexpr Fixed64 Area() const { return Width() * Height(); }
  constexpr Fixed64 Perimeter() const { return Fixed64(2) * (Width() + Height()); }
  constexpr Fixed64Vector2 Extent() const { return {Width() * Fixed64::Half, Height() * Fixed64::Half}; }
  constexpr Fixed64Vector2 Center() const { return BottomLeft() + Extent(); }

  // The four quarters about a point.
  constexpr PhysicsAABB ComputeTopLeft(Fixed64Vector2 center) const { return {top, center.y, left, center.x}; }
  constexpr PhysicsAABB ComputeTopRight(Fixed64Vector2 center) const { return {top, center.y, center.x, right}; }
  constexpr PhysicsAABB ComputeBottomLeft(Fixed64Vector2 center) const { return {center.y, bottom, left, center.x}; }
  constexpr PhysicsAABB ComputeBottomRight(Fixed64Vector2 center) const { return {center.y, bottom, center.x, right}; }

  constexpr bool Intersect(const PhysicsAABB& other) const {
    // Without short cuts: in a crowd, each single comparison is a coin toss for the branch predictor.
    return static_cast<int>(right > other.left) & static_cast<int>(left < other.right) &
           static_cast<int>(bottom < other.top) & static_cast<int>(top > other.bottom);
  }
  constexpr bool Contains(const PhysicsAABB& other) const {
    return top >= other.top && bottom <= other.bottom && right >= other.right && left <= other.left;
  }
  constexpr bool QueryPoint(Fixed64Vector2 point) const {
    return left <= point.x && point.x <= right && bottom <= point.y && point.y <= top;
  }
  constexpr bool QueryCircleApprox(Fixed64Vector2 origin, Fixed64 radius) const {
    return CreateExpanded(*this, radius).QueryPoint(origin);
  }

  // The slab test. It is unreliable for a ray exactly along an axis, whose inverse direction holds -1.
  bool RayCast(const PhysicsRayCast& ray) const {
    const Fixed64 xEnter = ((ray.signX ? right : left) - ray.origin.x) * ray.invDirection.x;
    const Fixed64 xExit = ((ray.signX ? left : right) - ray.origin.x) * ray.invDirection.x;
    const Fixed64 yEnter = ((ray.signY ? top : bottom) - ray.origin.y) * ray.invDirection.y;
    const Fixed64 yExit = ((ray.signY ? bottom : top) - ray.origin.y) * ray.invDirection.y;
    if (xEnter > yExit || yEnter > xExit) return false;
    return std::min(xExit, yExit) > 0 && std::max(xEnter, yEnter) < ray.distance;
  }
  bool CircleCastApprox(const PhysicsRayCast& ray, Fixed64 radius) const {
    return CreateExpanded(*this, radius).RayCast(ray);
  }

  Fixed64 top;
  Fixed64 bottom;
  Fixed64 left;
  Fixed64 right;
};

}  // namespace Brask
