/*
 * Answers containment, overlap and distance questions for rectangles, boxes and rays. Boxes store
 * centre and size, so their operations work on the derived corners and, where needed, convert
 * back.
 */
#include "platform/math/shapes.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

namespace Brask::Engine {

bool Rect::Contains(const Vec2& point) const {
  return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

bool Bounds::Intersects(const Bounds& other) const {
  return glm::all(glm::lessThanEqual(min(), other.max())) && glm::all(glm::lessThanEqual(other.min(), max()));
}

Vec3 Bounds::ClosestPoint(const Vec3& point) const { return glm::clamp(point, min(), max()); }

// A default box is the point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const Vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

Bounds Bounds::Transformed(const Mat4& matrix) const {
  Bounds result{MultiplyPoint(matrix, center), {}};
  // Each box axis adds its absolute share to every world axis: a quarter turn about y makes size
  // (2, 1, 4) into (4, 1, 2).
  for (int axis = 0; axis < 3; ++axis) result.size += glm::abs(Vec3(matrix[axis]) * size[axis]);
  return result;
}

std::optional<float> Ray::HitPlane(const Vec3& normal, const Vec3& pointOnPlane) const {
  const float approach = glm::dot(direction, normal);
  if (std::abs(approach) < 1e-7f) return std::nullopt;
  // The length of the normal cancels out here.
  const float distance = glm::dot(pointOnPlane - origin, normal) / approach;
  return distance >= 0 ? std::optional(distance) : std::nullopt;
}

}  // namespace Brask::Engine
