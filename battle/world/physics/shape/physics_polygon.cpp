/*
 * Holds a convex polygon as two outlines, one in world space for collisions and one in body space
 * for queries. Either can be given first: world vertices are converted when the body is assigned,
 * while body vertices are kept and the world outline follows at the next position update. The
 * tests rest on each edge's axis, an outward normal with its offset, so the clockwise order of the
 * vertices matters throughout. Ray and circle casts both finish in ReportEdgeHit, which applies
 * the ray's length and records the hit.
 */
#include "battle/world/physics/shape/physics_polygon.h"

#include <algorithm>

#include "battle/world/physics/collision/collision.h"
#include "battle/world/physics/physics_body.h"

namespace Brask {

using PhysicsMath::Cross;
using PhysicsMath::Dot;
using PhysicsMath::Left;

void PolygonOutline::Assign(std::span<const Fixed64Vector2> points) {
  vertices.assign(points.begin(), points.end());
  ComputeAxes();
}

// With clockwise vertices the left side of an edge is the outside. The edge from (0, 0) to (0, 1)
// gets the normal (-1, 0) and the width 0. Call this again whenever vertices are replaced, since
// the axes are matched to them by index.
void PolygonOutline::ComputeAxes() {
  axes.clear();
  for (int32_t i = 0; i < Count(vertices); ++i) {
    const Fixed64Vector2 normal = Left(Vertex(i + 1) - vertices[i]).Normalized();
    axes.push_back({normal, Dot(normal, vertices[i])});
  }
}

PhysicsAABB PolygonOutline::ComputeBounds() const {
  PhysicsAABB box(At(vertices, 0), Fixed64::Zero);
  for (const Fixed64Vector2& vertex : vertices) box = PhysicsAABB::CreateMerged(box, {vertex, Fixed64::Zero});
  return box;
}

void PolygonOutline::Clear() {
  vertices.clear();
  axes.clear();
}

// A point is outside as soon as it lies beyond one edge. A point exactly on an edge counts as
// inside.
bool PolygonOutline::Contains(Fixed64Vector2 point) const {
  return std::none_of(axes.begin(), axes.end(),
                      [&](const Physics::Axis& axis) { return Dot(axis.normal, point) > axis.width; });
}

std::optional<Fixed64Vector2> PolygonOutline::CornerBeyond(int32_t edge, Fixed64Vector2 point) const {
  const Fixed64Vector2 normal = At(axes, edge).normal;
  // This measure falls from the edge's first vertex to its second. For the edge from (0, 0) to (0,
  // 1) it is -y, so a point at y = -2 gives 2, which is above 0, and the first vertex is returned.
  const Fixed64 along = Cross(normal, point);
  if (along > Cross(normal, Vertex(edge))) return Vertex(edge);
  if (along < Cross(normal, Vertex(edge + 1))) return Vertex(edge + 1);
  return std::nullopt;
}

void PhysicsPolygon::InitializeFromWorldVertices(Vertices vertices, Fixed64 density, Fixed64 friction,
                                                 Fixed64 restitution) {
  Initialize(density, friction, restitution);
  world_.Assign(vertices);
  worldSpaceAABB = world_.ComputeBounds();
  // An empty body outline tells ComputeMetrics to convert the world vertices. Leftovers from an
  // earlier use would be taken for the new shape.
  body_.Clear();
}

void PhysicsPolygon::InitializeFromBodyVertices(Vertices vertices, Fixed64 density, Fixed64 friction,
                                                Fixed64 restitution) {
  Initialize(density, friction, restitution);
  body_.Assign(vertices);
  bodySpaceAABB = body_.ComputeBounds();
  // Gives the world outline the right number of vertices and axes, since ApplyBodyPosition
  // overwrites them in place. Their values, and the world box, are right only after that call.
  world_ = body_;
}

void PhysicsPolygon::Reset() {
  PhysicsShape::Reset();
  world_.Clear();
  body_.Clear();
}

void PhysicsPolygon::GetEdge(int32_t index, Fixed64Vector2& a, Fixed64Vector2& b) const {
  a = At(world_.vertices, index);
  b = world_.Vertex(index + 1);
}

bool PhysicsPolygon::ContainsPointPartial(Fixed64Vector2 point, Fixed64Vector2 normal) const {
  return std::none_of(world_.axes.begin(), world_.axes.end(), [&](const Physics::Axis& axis) {
    return Dot(axis.normal, normal) >= 0 && Dot(axis.normal, point) > axis.width;
  });
}

void PhysicsPolygon::ComputeMetrics() {
  // ReInitialize also comes through here. The body outline is then already filled and stays as it
  // is, so only the figures that depend on it are renewed.
  if (body_.vertices.empty()) WorldToBody();
  SetAreaAndMass(ComputeArea());
  Inertia = ComputeInertia();
}

void PhysicsPolygon::WorldToBody() {
  for (const Fixed64Vector2& vertex : world_.vertices) body_.vertices.push_back(Body->WorldToBodyPointCurrent(vertex));
  body_.ComputeAxes();
  bodySpaceAABB = body_.ComputeBounds();
}

// The shoelace formula, grouped by the middle vertex of each three. It is positive for clockwise
// order: the square (0, 0), (0, 1), (1, 1), (1, 0) sums to 2 and has area 1. The other order would
// make area and mass negative.
Fixed64 PhysicsPolygon::ComputeArea() const {
  Fixed64 sum;
  for (int32_t i = 0; i < Count(body_.vertices); ++i) {
    sum += body_.Vertex(i + 1).x * (body_.Vertex(i).y - body_.Vertex(i + 2).y);
  }
  return sum / Fixed64(2);
}

// Splits the polygon into triangles from the body's origin, each weighted by twice its signed
// area. For the unit square with a corner at the origin the moments are 8 and the weights 2,
// giving 8 / 12, or two thirds. The weights must not add up to zero.
Fixed64 PhysicsPolygon::ComputeInertia() const {
  Fixed64 moments;
  Fixed64 weights;
  for (int32_t i = 0; i < Count(body_.vertices); ++i) {
    const Fixed64Vector2 a = body_.Vertex(i);
    const Fixed64Vector2 b = body_.Vertex(i + 1);
    const Fixed64 weight = Cross(b, a);
    moments += weight * (a.SqrMagnitude() + b.SqrMagnitude() + Dot(a, b));
    weights += weight;
  }
  return moments / (Fixed64(6) * weights);
}

void PhysicsPolygon::ApplyBodyPosition() {
  // Starts from the fixed body outline each time, so rounding errors do not build up from move to
  // move.
  for (int32_t i = 0; i < Count(world_.vertices); ++i) {
    world_.vertices[i] = Body->BodyToWorldPointCurrent(At(body_.vertices, i));
    world_.axes[i] = Body->BodyToWorldAxisCurrent(body_.axes[i]);
  }
  worldSpaceAABB = world_.ComputeBounds();
}

bool PhysicsPolygon::ShapeQueryCircle(Fixed64Vector2 origin, Fixed64 radius) const {
  Fixed64 penetration;
  const int32_t edge = Collision::FindAxisMaxPenetration(origin, radius, body_.axes, penetration);
  if (edge < 0) return false;
  // Being within reach of the edge's line is not enough past its ends. For the unit square at the
  // origin, a circle at (-1, -1) with radius 1.2 reaches the line of the left edge, but the corner
  // is about 1.41 away, so it misses.
  const auto corner = body_.CornerBeyond(edge, origin);
  return !corner || Collision::TestPointCircleSimple(*corner, origin, radius);
}

// Clips the ray to the inner side of each edge in turn.
bool PhysicsPolygon::ShapeRayCast(const PhysicsRayCast& ray, PhysicsRayResult& result) const {
  Fixed64 enter = 0;
  Fixed64 exit = Fixed64::MaxValue;
  int32_t enteredEdge = -1;
  bool inside = true;
  for (int32_t i = 0; i < Count(body_.axes); ++i) {
    const Fixed64 gap = body_.axes[i].DistanceTo(ray.origin);
    if (gap > 0) inside = false;

    const Fixed64 approach = Dot(-body_.axes[i].normal, ray.direction);
    if (approach == 0) continue;
    const Fixed64 t = gap / approach;
    // A negative approach means the ray is leaving this edge's inner side, so it can only bring
    // exit nearer; a positive one can only push enter back. For the unit square and a ray from
    // (-1, 0.5) along +x, the left edge sets enter to 1 and the right edge sets exit to 2.
    if (approach < 0) {
      if (t < enter) return false;
      exit = std::min(exit, t);
    } else if (t > exit) {
      return false;
    } else if (t > enter) {
      enter = t;
      enteredEdge = i;
    }
  }
  return ReportEdgeHit(ray, inside, enteredEdge, enter, result);
}

bool PhysicsPolygon::ShapeCircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const {
  // Both parts must run, because an edge may be hit before a corner. The result keeps the nearer
  // of the two.
  const bool hitCorner = CircleCastVertices(ray, radius, result);
  const bool hitEdge = CircleCastEdges(ray, radius, result);
  return hitCorner || hitEdge;
}

bool PhysicsPolygon::CircleCastVertices(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const {
  bool hit = false;
  for (const Fixed64Vector2& vertex : body_.vertices) {
    // The moving circle touches a vertex when its centre comes within the radius of it, so the
    // vertex is treated as a circle of that radius.
    hit |= Collision::CircleRayCast(*this, vertex, radius * radius, ray, result);
    if (result.IsContained()) return true;
  }
  return hit;
}

// Casts the ray at each edge pushed out by the radius.
bool PhysicsPolygon::CircleCastEdges(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const {
  const Fixed64Vector2 across = Left(ray.direction);
  Fixed64 nearest = Fixed64::MaxValue;
  int32_t nearestEdge = -1;
  bool inside = true;
  for (int32_t i = 0; i < Count(body_.axes); ++i) {
    const Fixed64Vector2 normal = body_.axes[i].normal;
    const Fixed64Vector2 a = body_.Vertex(i) + normal * radius;
    const Fixed64Vector2 b = body_.Vertex(i + 1) + normal * radius;

    const Fixed64 gap = body_.axes[i].DistanceTo(ray.origin);
    const Fixed64 along = Cross(normal, ray.origin);
    const bool pastAnEnd = along > Cross(normal, a) || along < Cross(normal, b);
    // Outside the polygon but within the radius, the start counts as inside only alongside the
    // edge. The rounded zones past its ends belong to CircleCastVertices.
    if (gap > radius || (gap > 0 && pastAnEnd)) inside = false;

    // Edges facing away cannot be entered. Skipping parallel ones also keeps span from being zero
    // in the divisions below.
    if (Dot(normal, ray.direction) >= 0) continue;
    const Fixed64Vector2 toOrigin = ray.origin - a;
    const Fixed64Vector2 edge = b - a;
    const Fixed64 span = Dot(edge, across);
    const Fixed64 t = Cross(edge, toOrigin) / span;
    const Fixed64 share = Dot(toOrigin, across) / span;
    // The share is how far along the edge the ray crosses, from 0 at a to 1 at b. With radius 0.5,
    // a ray from (-2, 0.25) along +x meets the unit square's left edge at t = 1.5 and share 0.25.
    if (share >= 0 && share <= 1 && t > 0 && t < nearest) {
      nearest = t;
      nearestEdge = i;
    }
  }
  return ReportEdgeHit(ray, inside, nearestEdge, nearest, result);
}

// An edge of -1 means that none was hit. True says that this polygon was hit, even if the result
// keeps a nearer hit from another shape. The normal is in body space, like the ray.
bool PhysicsPolygon::ReportEdgeHit(const PhysicsRayCast& ray, bool startsInside, int32_t edge, Fixed64 distance,
                                   PhysicsRayResult& result) const {
  if (startsInside) {
    result.SetContained(*this);
    return true;
  }
  if (edge < 0 || distance > ray.distance) return false;
  result.Set(*this, distance, body_.axes[edge].normal);
  return true;
}

}  // namespace Brask
