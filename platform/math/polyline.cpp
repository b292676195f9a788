/*
 * Cuts Bezier segments into straight pieces and finds points by travelled length. Both vectors
 * grow together, one running length for each point.
 */
#include "platform/math/polyline.h"

#include <algorithm>

namespace Brask::Engine {

void Polyline::AppendBezier(const Vec3& control1, const Vec3& control2, const Vec3& end, int pieces) {
  // A copy, because the last point changes as the loop appends.
  const Vec3 start = points_.back();
  for (int piece = 1; piece <= pieces; ++piece) {
    const float t = static_cast<float>(piece) / pieces;
    const float s = 1 - t;
    const Vec3 point =
        start * (s * s * s) + control1 * (3 * s * s * t) + control2 * (3 * s * t * t) + end * (t * t * t);
    distances_.push_back(distances_.back() + glm::distance(points_.back(), point));
    points_.push_back(point);
  }
}

Vec3 Polyline::PointAt(float fraction) const {
  const float distance = Clamp01(fraction) * distances_.back();
  // With lengths 0, 2 and 6, fraction 0.5 means distance 3: next is 2 and within is 0.25. Repeated
  // points are skipped, so the divisor is not zero.
  const size_t next = std::upper_bound(distances_.begin(), distances_.end(), distance) - distances_.begin();
  if (next == points_.size()) return points_.back();
  const float within = (distance - distances_[next - 1]) / (distances_[next] - distances_[next - 1]);
  return Lerp(points_[next - 1], points_[next], within);
}

}  // namespace Brask::Engine
