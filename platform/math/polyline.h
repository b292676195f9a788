// A path of straight pieces that is sampled by its length.
#pragma once

#include <vector>

#include "platform/math/vector.h"

namespace Brask::Engine {

class Polyline {
 public:
  explicit Polyline(const Vec3& start) : points_{start}, distances_{0} {}

  // A cubic Bezier segment from the present end, cut into that many pieces.
  void AppendBezier(const Vec3& control1, const Vec3& control2, const Vec3& end, int pieces);
  // At a fraction of the whole length, limited to [0, 1].
  Vec3 PointAt(float fraction) const;

 private:
  std::vector<Vec3> points_;
  std::vector<float> distances_;  // Of each point from the start.
};

}  // namespace Brask::Engine
