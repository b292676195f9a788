/*
 * Decides exactly whether two shapes overlap and describes the overlap as a manifold. Dispatch
 * orders the pair and picks one of three tests; each returns null when it finds the shapes apart,
 * and otherwise takes a manifold from the world and fills it with contacts. Separations are signed
 * throughout: negative means overlap, so the largest one is the shallowest. The point, circle and
 * ray tests at the end use no world and allocate no manifold.
 */
#include "battle/world/physics/collision/collision.h"

#include <algorithm>
#include <optional>

#include "battle/world/physics/collision/manifold.h"
#include "battle/world/physics/physics_world.h"
#include "battle/world/physics/shape/physics_circle.h"
#include "battle/world/physics/shape/physics_polygon.h"

namespace Brask::Collision {
namespace {

using Physics::Axis;
using PhysicsMath::Dot;
using PhysicsMath::Square;

constexpr Fixed64 kTwo = 2;

// Circle A against a circle that belongs to shapeB: all of it, or one of its corners with radius 0.
Ptr<Manifold> TestCircles(PhysicsWorld& world, const PhysicsCircle& shapeA, const PhysicsShape& shapeB,
                          Fixed64Vector2 centerB, Fixed64 radiusB) {
  const Fixed64Vector2 toB = centerB - shapeA.Origin();
  const Fixed64 reach = shapeA.Radius() + radiusB;
  const Fixed64 sqrDistance = toB.SqrMagnitude();
  // Comparing squares puts off the square root until a hit is sure. Circles that only touch count
  // as apart here, unlike in TestCircleCircleSimple.
  if (sqrDistance >= Square(reach)) return nullptr;

  // Circles with one centre get a zero normal and never separate; recorded battles depend on it.
  const Fixed64 distance = Fixed64::Sqrt(sqrDistance);
  const Fixed64 inverse = Fixed64::One / distance;
  // The middle of the overlap, as a fraction of toB. With radii 3 and 2 and centres 4 apart, reach
  // is 5 and the fraction 0.5 + (3 - 2.5) / 4 = 0.625, so the point lies 2.5 from A, halfway
  // between B's rim at 2 and A's at 3.
  const Fixed64Vector2 middle = shapeA.Origin() + toB * (Fixed64::Half + inverse * (shapeA.Radius() - reach / kTwo));

  Manifold& manifold = world.AllocateManifold().Assign(world, shapeA, shapeB);
  manifold.AddContact(middle, toB * inverse, distance - reach);
  return &manifold;
}

Ptr<Manifold> Circle_Circle(PhysicsWorld& world, const PhysicsCircle& a, const PhysicsCircle& b) {
  return TestCircles(world, a, b, b.Origin(), b.Radius());
}

Ptr<Manifold> Circle_Polygon(PhysicsWorld& world, const PhysicsCircle& circle, const PhysicsPolygon& polygon) {
  const PolygonOutline& outline = polygon.WorldOutline();
  Fixed64 penetration;
  const int32_t edge = FindAxisMaxPenetration(circle.Origin(), circle.Radius(), outline.axes, penetration);
  if (edge < 0) return nullptr;
  // Passing the edge test is not yet a hit near a corner. A circle of radius 1 whose centre is 0.8
  // beyond both edges of a square corner has separation -0.2 on each, but its squared distance to
  // the corner is 1.28, so TestCircles returns null.
  if (const auto corner = outline.CornerBeyond(edge, circle.Origin())) {
    return TestCircles(world, circle, polygon, *corner, 0);
  }

  const Fixed64Vector2 normal = outline.axes[edge].normal;
  Manifold& manifold = world.AllocateManifold().Assign(world, circle, polygon);
  // The edge normal points at the circle, which is shape A, so it is negated to run from A to B.
  // Penetration is negative: with radius 2 and penetration -1 the contact lies 1.5 from the
  // centre, midway between the edge at 1 and the circle's deepest point at 2.
  manifold.AddContact(circle.Origin() - normal * (circle.Radius() + penetration / kTwo), -normal, penetration);
  return &manifold;
}

// The normal of the edge that the other polygon overlaps least, with the penetration as its width. None when an edge
// separates them.
std::optional<Axis> FindMinSepAxis(const PhysicsPolygon& polygon, const PhysicsPolygon& other) {
  Axis best{{}, Fixed64::NegativeInfinity};
  for (const Axis& axis : polygon.WorldOutline().axes) {
    Fixed64 deepest = Fixed64::PositiveInfinity;
    for (const Fixed64Vector2& vertex : other.WorldOutline().vertices) {
      deepest = std::min(deepest, Dot(axis.normal, vertex));
    }
    // The vertex farthest against the normal decides. For an edge with normal (1, 0) and width 5,
    // and vertices whose x runs from 4 to 9, the separation is 4 - 5 = -1.
    const Fixed64 separation = deepest - axis.width;
    // One separating edge is proof enough to stop. A separation of exactly 0 goes on, so touching
    // polygons can still get a manifold.
    if (separation > 0) return std::nullopt;
    if (separation > best.width) best = {axis.normal, separation};
  }
  return best;
}

// Each contact gets the same normal and depth, those of the chosen edge. When the manifold is full
// the remaining vertices are dropped, so vertex order decides which ones are kept.
template <class Test>
void AddContactsAt(const PhysicsPolygon& polygon, const Axis& overlap, Manifold& manifold, Test isInside) {
  for (const Fixed64Vector2& vertex : polygon.WorldOutline().vertices) {
    if (isInside(vertex) && !manifold.AddContact(vertex, overlap.normal, overlap.width)) return;
  }
}

// For polygons that cross without either holding a vertex of the other.
void FindVertsFallback(const PhysicsPolygon& a, const PhysicsPolygon& b, const Axis& overlap, Manifold& manifold) {
  // In both calls the direction runs from the owner of the vertex towards the polygon that is
  // tested, hence the minus in the second.
  AddContactsAt(a, overlap, manifold, [&](Fixed64Vector2 v) { return b.ContainsPointPartial(v, overlap.normal); });
  AddContactsAt(b, overlap, manifold, [&](Fixed64Vector2 v) { return a.ContainsPointPartial(v, -overlap.normal); });
}

// Polygon a must be the one whose edge gave the overlap: it becomes shape A, and only then does
// the normal run from A to B.
Ptr<Manifold> FindVerts(PhysicsWorld& world, const PhysicsPolygon& a, const PhysicsPolygon& b, const Axis& overlap) {
  Manifold& manifold = world.AllocateManifold().Assign(world, a, b);
  AddContactsAt(a, overlap, manifold, [&](Fixed64Vector2 v) { return b.ContainsPoint(v); });
  AddContactsAt(b, overlap, manifold, [&](Fixed64Vector2 v) { return a.ContainsPoint(v); });
  if (manifold.Contacts().empty()) FindVertsFallback(a, b, overlap, manifold);
  return &manifold;
}

Ptr<Manifold> Polygon_Polygon(PhysicsWorld& world, const PhysicsPolygon& a, const PhysicsPolygon& b) {
  const auto overlapA = FindMinSepAxis(a, b);
  if (!overlapA) return nullptr;
  const auto overlapB = FindMinSepAxis(b, a);
  if (!overlapB) return nullptr;
  // The larger width is the shallower overlap: with -3 for a and -1 for b, b's edge is used and
  // the shapes change places. A tie keeps a first.
  return overlapB->width > overlapA->width ? FindVerts(world, b, a, *overlapB) : FindVerts(world, a, b, *overlapA);
}

bool IsCircle(const PhysicsShape* shape) { return shape->Type() == PhysicsShape::ShapeType::Circle; }
// The casts are unchecked, so the type must be known before either is called.
const PhysicsCircle& AsCircle(const PhysicsShape* shape) { return static_cast<const PhysicsCircle&>(*shape); }
const PhysicsPolygon& AsPolygon(const PhysicsShape* shape) { return static_cast<const PhysicsPolygon&>(*shape); }

}  // namespace

Ptr<Manifold> Dispatch(PhysicsWorld& world, const PhysicsShape& sa, const PhysicsShape& sb) {
  const PhysicsShape* a = &sa;
  const PhysicsShape* b = &sb;
  PhysicsShape::OrderShapes(a, b);
  // Looking at b alone is enough because OrderShapes puts a circle before a polygon. Whatever is
  // not a circle is treated as a polygon.
  if (IsCircle(b)) return Circle_Circle(world, AsCircle(a), AsCircle(b));
  if (IsCircle(a)) return Circle_Polygon(world, AsCircle(a), AsPolygon(b));
  return Polygon_Polygon(world, AsPolygon(a), AsPolygon(b));
}

// Keeps the separation closest to 0: from -3, -1 and -1 it returns index 1 and penetration -1. The
// axes must not be empty, as index 0 would then stand for no edge. After a result of -1,
// penetration holds only what was found so far and must not be used.
int32_t FindAxisMaxPenetration(Fixed64Vector2 origin, Fixed64 radius, std::span<const Axis> axes,
                               Fixed64& penetration) {
  penetration = Fixed64::NegativeInfinity;
  int32_t best = 0;
  for (int32_t i = 0; i < Count(axes); ++i) {
    const Fixed64 separation = axes[i].DistanceTo(origin) - radius;
    if (separation > 0) return -1;
    if (separation > penetration) {
      penetration = separation;
      best = i;
    }
  }
  return best;
}

int32_t FindAxisShortestDistance(Fixed64Vector2 point, std::span<const Axis> axes, Fixed64& minDistance) {
  minDistance = 0;
  int32_t best = -1;
  for (int32_t i = 0; i < Count(axes); ++i) {
    // Negative outside the edge: with width 5, a point at 7 along the normal has depth -2.
    // Starting from 0 makes a point on an edge count as inside.
    const Fixed64 depth = axes[i].width - Dot(axes[i].normal, point);
    if (depth < minDistance) {
      minDistance = depth;
      best = i;
    }
  }
  return best;
}

bool TestPointCircleSimple(Fixed64Vector2 point, Fixed64Vector2 origin, Fixed64 radius) {
  return (origin - point).SqrMagnitude() <= Square(radius);
}

bool TestCircleCircleSimple(Fixed64Vector2 originA, Fixed64Vector2 originB, Fixed64 radiusA, Fixed64 radiusB) {
  return TestPointCircleSimple(originB, originA, radiusA + radiusB);
}

bool CircleRayCast(const PhysicsShape& shape, Fixed64Vector2 shapeOrigin, Fixed64 sqrRadius, const PhysicsRayCast& ray,
                   PhysicsRayResult& result) {
  const Fixed64Vector2 toCenter = shapeOrigin - ray.origin;
  const Fixed64 sqrDistance = toCenter.SqrMagnitude();
  // A start inside the circle is a hit whatever the ray's direction or length. A start exactly on
  // the rim goes on to the test below.
  if (sqrDistance < sqrRadius) {
    result.SetContained(shape);
    return true;
  }

  const Fixed64 along = Dot(toCenter, ray.direction);
  if (along < 0) return false;
  // Pythagoras, which needs a direction of length 1. For a centre 5 ahead and 3 aside with radius
  // 5, it gives 25 + 25 - 34 = 16, so the half chord is 4 and the ray enters at distance 1.
  const Fixed64 sqrHalfChord = sqrRadius + Square(along) - sqrDistance;
  if (sqrHalfChord < 0) return false;
  const Fixed64 distance = along - Fixed64::Sqrt(sqrHalfChord);
  // The start is not inside the circle, so only rounding can make the distance negative here.
  if (distance < 0 || distance > ray.distance) return false;

  result.Set(shape, distance, (ray.direction * distance - toCenter).Normalized());
  return true;
}

}  // namespace Brask::Collision
