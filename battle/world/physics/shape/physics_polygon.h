// The convex polygon.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "battle/world/physics/physics_math.h"
#include "battle/world/physics/shape/physics_shape.h"

namespace Brask {

// A polygon in one space. Edge i runs from vertex i to the next, and axis i is its line.
struct PolygonOutline {
  void Assign(std::span<const Fixed64Vector2> points);
  void ComputeAxes();
  PhysicsAABB ComputeBounds() const;
  void Clear();

  // Counting on past the last vertex wraps round.
  Fixed64Vector2 Vertex(int32_t index) const { return vertices[index % Count(vertices)]; }
  bool Contains(Fixed64Vector2 point) const;
  // The end of the edge that the point lies beyond; none when the point is alongside the edge.
  std::optional<Fixed64Vector2> CornerBeyond(int32_t edge, Fixed64Vector2 point) const;

  std::vector<Fixed64Vector2> vertices;
  std::vector<Physics::Axis> axes;
};

// The caller gives at least three vertices, convex and clockwise; nothing checks that.
class PhysicsPolygon final : public PhysicsShape {
 public:
  using Vertices = std::span<const Fixed64Vector2>;

  void InitializeFromWorldVertices(Vertices vertices, Fixed64 density, Fixed64 friction, Fixed64 restitution);
  void InitializeFromBodyVertices(Vertices vertices, Fixed64 density, Fixed64 friction, Fixed64 restitution);

  ShapeType Type() const override { return ShapeType::Polygon; }
  void Reset() override;

  // All in world space.
  const PolygonOutline& WorldOutline() const { return world_; }
  void GetEdge(int32_t index, Fixed64Vector2& a, Fixed64Vector2& b) const;
  const Physics::Axis& GetWorldAxis(int32_t index) const { return At(world_.axes, index); }
  bool ContainsPoint(Fixed64Vector2 point) const { return world_.Contains(point); }
  // Counts only the edges that do not face against the normal.
  bool ContainsPointPartial(Fixed64Vector2 point, Fixed64Vector2 normal) const;

 private:
  void ComputeMetrics() override;
  void ApplyBodyPosition() override;
  bool ShapeQueryPoint(Fixed64Vector2 point) const override { return body_.Contains(point); }
  bool ShapeQueryCircle(Fixed64Vector2 origin, Fixed64 radius) const override;
  bool ShapeRayCast(const PhysicsRayCast& ray, PhysicsRayResult& result) const override;
  bool ShapeCircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const override;

  void WorldToBody();
  Fixed64 ComputeArea() const;
  Fixed64 ComputeInertia() const;
  bool CircleCastVertices(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const;
  bool CircleCastEdges(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result) const;
  bool ReportEdgeHit(const PhysicsRayCast& ray, bool startsInside, int32_t edge, Fixed64 distance,
                     PhysicsRayResult& result) const;

  PolygonOutline world_;
  PolygonOutline body_;  // Empty until a polygon made from world vertices gets its body.
};

}  // namespace Brask
