/*
 * Gives the world bounds, closest point and sweep distance of the solid shapes. An enabled shape
 * joins the physics scene, which calls these methods for casts, blocked moves and trigger tests. A
 * sweep replaces the moving sphere with a simpler problem: a ray against a box or sphere grown by
 * the radius, or the sphere's lowest point against terrain. Polygons stay out of that scene and
 * answer only a point test.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <glm/common.hpp>
#include <limits>

#include "core/base/arith.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace Brask::Engine {
namespace {

// The distances between which a ray is inside a box.
std::optional<std::pair<float, float>> Crossing(const Bounds& box, const Vec3& origin, const Vec3& direction) {
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float toMin = box.min()[axis] - origin[axis];
    const float toMax = box.max()[axis] - origin[axis];
    // A ray parallel to these two sides never crosses them, so there is nothing to divide by. It
    // misses if it starts outside them; otherwise this axis sets no limit.
    if (std::abs(direction[axis]) < 1e-7f) {
      if (toMin > 0 || toMax < 0) return std::nullopt;
      continue;
    }
    // A negative direction reaches the max side first, hence the min and max. From -3 along +1, a
    // box from -1 to 1 gives 2 and 4.
    enter = std::max(enter, std::min(toMin / direction[axis], toMax / direction[axis]));
    leave = std::min(leave, std::max(toMin / direction[axis], toMax / direction[axis]));
  }
  // With a zero direction no axis sets a limit, so enter stays infinite and counts as a miss.
  return enter <= leave && std::isfinite(enter) ? std::optional(std::pair(enter, leave)) : std::nullopt;
}

// Reads evenly spaced samples at a fraction of their length.
template <class Samples, class Read>
float Interpolate(const Samples& samples, float fraction, Read read) {
  if (samples.empty()) return 0;
  // Five samples at fraction 0.3 give position 1.2, which is sample 1 blended with sample 2 by
  // 0.2.
  const float position = Clamp01(fraction) * (Count(samples) - 1);
  const int32_t index = SaturateCast<int32_t>(position);
  return Lerp(read(samples[index]), read(samples[std::min(index + 1, Count(samples) - 1)]), position - index);
}

}  // namespace

void Collider::OnEnable() { Physics().Add(*this); }

Bounds BoxCollider::bounds() const { return Bounds{center, size}.Transformed(transform().localToWorld()); }

Vec3 BoxCollider::ClosestPoint(const Vec3& point) const {
  const Vec3 middle = transform().TransformPoint(center);
  // Only the rotation is undone, so lengths stay in world units; the scale comes in through
  // WorldExtents.
  const Vec3 local = Inverse(transform().rotation()) * (point - middle);
  const Vec3 clamped = glm::clamp(local, -WorldExtents(), WorldExtents());
  return clamped == local ? point : middle + transform().rotation() * clamped;
}

std::optional<float> BoxCollider::Sweep(const Ray& ray, float radius) const {
  const Quat toLocal = Inverse(transform().rotation());
  const auto crossing = Crossing({{}, (WorldExtents() + radius) * 2.0f},
                                 toLocal * (ray.origin - transform().TransformPoint(center)), toLocal * ray.direction);
  // A negative entry means that the sphere starts inside the grown box or has it behind.
  return crossing && crossing->first >= 0 ? std::optional(crossing->first) : std::nullopt;
}

Vec3 BoxCollider::WorldExtents() const { return glm::abs(size * transform().worldScale()) * 0.5f; }

float SphereCollider::worldRadius() const {
  const Vec3 scale = glm::abs(transform().worldScale());
  return radius * std::max({scale.x, scale.y, scale.z});
}

Bounds SphereCollider::bounds() const { return {transform().TransformPoint(center), Vec3(2 * worldRadius())}; }

Vec3 SphereCollider::ClosestPoint(const Vec3& point) const {
  return MoveTowards(bounds().center, point, worldRadius());
}

std::optional<float> SphereCollider::Sweep(const Ray& ray, float sweptRadius) const {
  const Vec3 toCenter = bounds().center - ray.origin;
  const float reach = worldRadius() + sweptRadius;
  const float along = glm::dot(toCenter, ray.direction);
  // By Pythagoras, for a direction of length one. A centre 5 ahead and 3 aside with a reach of 5
  // gives 25 - 9 = 16, so contact comes at 5 - 4 = 1.
  const float sqrHalfChord = reach * reach - SqrLength(toCenter - ray.direction * along);
  if (sqrHalfChord < 0 || along < std::sqrt(sqrHalfChord)) return std::nullopt;
  return along - std::sqrt(sqrHalfChord);
}

Ptr<Terrain> Terrain::Active() {
  for (const Ptr<Terrain> terrain : FindComponents<Terrain>()) {
    if (terrain->enabled()) return terrain;
  }
  return nullptr;
}

float Terrain::SampleHeight(const Vec3& point) const {
  const Vec3 local = point - transform().position();
  // The outer call blends two rows along z, and each row is itself blended along x. Points beyond
  // the edge get the edge's height.
  return Interpolate(heights, local.z / size.y, [&](const std::vector<float>& row) {
    return Interpolate(row, local.x / size.x, [](float height) { return height; });
  });
}

Bounds Terrain::bounds() const {
  const Vec3 corner = transform().position();
  Bounds box = Bounds::FromMinMax(corner, corner + Vec3(size.x, 0, size.y));
  for (const auto& row : heights) {
    for (const float height : row) box.Encapsulate(corner + kUp * height);
  }
  return box;
}

Vec3 Terrain::ClosestPoint(const Vec3& point) const {
  const Vec3 above = bounds().ClosestPoint(point);
  return {above.x, std::min(point.y, transform().position().y + SampleHeight(above)), above.z};
}

// Marches until the sphere's lowest point is below the ground, then halves the last step.
std::optional<float> Terrain::Sweep(const Ray& ray, float radius) const {
  constexpr int kSteps = 256;
  constexpr int kHalvings = 24;
  const Ray lowest(ray.origin + kDown * radius, ray.direction);
  const auto isAbove = [&](float distance) {
    const Vec3 point = lowest.GetPoint(distance);
    return point.y > transform().position().y + SampleHeight(point);
  };
  // Flat ground has bounds of no height, which would leave the march no length. The extra unit of
  // height gives it room above and below the surface.
  const auto crossing = Crossing({bounds().center, bounds().size + kUp}, lowest.origin, lowest.direction);
  if (!crossing || crossing->second < 0) return std::nullopt;

  float before = std::max(crossing->first, 0.0f);
  if (!isAbove(before)) return std::nullopt;
  const float step = (crossing->second - before) / kSteps;
  for (int i = 0; i < kSteps; ++i, before += step) {
    float after = before + step;
    if (isAbove(after)) continue;
    // `before` stays above the ground and `after` does not, so the crossing remains between them
    // while each round halves the gap.
    for (int halving = 0; halving < kHalvings; ++halving) {
      const float middle = (before + after) / 2;
      (isAbove(middle) ? before : after) = middle;
    }
    return after;
  }
  return std::nullopt;
}

bool PolygonCollider::OverlapPoint(const Vec2& worldPoint) const {
  bool inside = false;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = transform().TransformPoint({points[i], 0});
    const Vec2 b = transform().TransformPoint({points[(i + 1) % points.size()], 0});
    // The strict comparison on both ends counts a corner at the point's height for one of two
    // rising edges, not both. Level edges never span, so the division below is never by zero.
    const bool spans = (a.y > worldPoint.y) != (b.y > worldPoint.y);
    if (spans && worldPoint.x < a.x + (b.x - a.x) * (worldPoint.y - a.y) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

}  // namespace Brask::Engine
