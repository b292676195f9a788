/*
 * Does the fixed-point geometry of the ground plane: vector length and tolerant equality,
 * rectangles from a center or a 3D box, and the point test of polygons. Heights are dropped on the
 * way in and come back as zero.
 */
#include "battle/world/container/plane_geometry.h"

namespace Brask {
namespace {

constexpr Fixed64 kShortestDirection = Fixed64::FromRaw(0xA7C5);  // 0.00001
constexpr Fixed64 kEqualSqrDistance = Fixed64::FromRaw(0x1AD);    // 1e-7
constexpr Fixed64 kTwo = Fixed64(2);

}  // namespace

Fixed64 PlaneVector::magnitude() const { return Fixed64::Sqrt(sqrMagnitude()); }

PlaneVector PlaneVector::normalized() const {
  const Fixed64 length = magnitude();
  // Also keeps a zero length out of the division.
  return length <= kShortestDirection ? zero() : *this / length;
}

bool PlaneVector::operator==(const PlaneVector& other) const {
  return (*this - other).sqrMagnitude() < kEqualSqrDistance;
}

RectangleXZ::RectangleXZ(const Fixed64Vector3& center, Fixed64 width, Fixed64 depth)
    : _minX(center.x - width / kTwo),
      _minZ(center.z - depth / kTwo),
      _maxX(center.x + width / kTwo),
      _maxZ(center.z + depth / kTwo) {}

Fixed64Vector3 RectangleXZ::center() const { return {_minX + width() / kTwo, Fixed64::Zero, _minZ + depth() / kTwo}; }

bool RectangleXZ::Overlaps(const Fixed64Bounds& b) const {
  const Fixed64Vector3 min = b.min();
  const Fixed64Vector3 max = b.max();
  return Overlaps(MinMaxRect(min.x, min.z, max.x, max.z));
}

bool PolygonXZ::Contains(const Fixed64Vector3& test) const {
  bool inside = false;
  // `j` trails `i` and starts at the last point, which includes the closing edge.
  for (int32_t i = 0, j = count() - 1; i < count(); j = i++) {
    const Fixed64Vector3& a = _points[i];
    const Fixed64Vector3& b = _points[j];
    // An edge with both ends on the same side is skipped, level ones included, so the division
    // below never meets equal z values.
    if ((a.z > test.z) == (b.z > test.z)) continue;
    if (test.x < ((b.x - a.x) * (test.z - a.z)) / (b.z - a.z) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace Brask
