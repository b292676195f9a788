// Rectangles, boxes and rays.
#pragma once

#include <optional>

#include "platform/math/rotation.h"

namespace Brask::Engine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return min() + size(); }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return min() + size() * 0.5f; }
  // The upper edges are outside.
  bool Contains(const Vec2& point) const;
  bool operator==(const Rect&) const = default;
};

// An axis-aligned box.
struct Bounds {
  Vec3 center;
  Vec3 size;

  static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, max - min}; }

  Vec3 extents() const { return size * 0.5f; }
  Vec3 min() const { return center - extents(); }
  Vec3 max() const { return center + extents(); }
  // The faces are inside.
  bool Contains(const Vec3& point) const { return ClosestPoint(point) == point; }
  bool Intersects(const Bounds& other) const;
  Vec3 ClosestPoint(const Vec3& point) const;
  void Encapsulate(const Vec3& point);
  // The smallest axis-aligned box round the transformed one.
  Bounds Transformed(const Mat4& matrix) const;
  bool operator==(const Bounds&) const = default;
};

struct Ray {
  Ray() = default;
  Ray(const Vec3& origin, const Vec3& direction) : origin(origin), direction(Normalized(direction)) {}

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
  // The distance to the plane; nothing when it is parallel or behind.
  std::optional<float> HitPlane(const Vec3& normal, const Vec3& pointOnPlane) const;

  Vec3 origin;
  Vec3 direction;
};

}  // namespace Brask::Engine
