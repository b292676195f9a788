// Steps, vectors, rectangles and polygons on the ground plane (x and z; heights are ignored).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/base/checked.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_bounds.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// A step or a size in whole cells.
struct VectorXZ {
  int32_t x = 0;
  int32_t z = 0;

  constexpr VectorXZ operator+(VectorXZ other) const { return {x + other.x, z + other.z}; }
  constexpr VectorXZ operator-(VectorXZ other) const { return {x - other.x, z - other.z}; }
  bool operator==(const VectorXZ&) const = default;
  constexpr int32_t GetHashCode() const { return x ^ z; }
};

// A vector on the ground plane. Its equality has a tolerance.
struct PlaneVector {
  Fixed64 x;
  Fixed64 z;

  constexpr PlaneVector() = default;
  constexpr PlaneVector(Fixed64 x, Fixed64 z) : x(x), z(z) {}
  constexpr PlaneVector(const Fixed64Vector3& v) : x(v.x), z(v.z) {}
  operator Fixed64Vector3() const { return {x, Fixed64::Zero, z}; }

  static constexpr PlaneVector zero() { return {}; }

  Fixed64 sqrMagnitude() const { return x * x + z * z; }
  Fixed64 magnitude() const;
  // Zero for a vector too short to have a direction.
  PlaneVector normalized() const;

  PlaneVector operator+(const PlaneVector& other) const { return {x + other.x, z + other.z}; }
  PlaneVector operator-(const PlaneVector& other) const { return {x - other.x, z - other.z}; }
  PlaneVector operator/(Fixed64 divisor) const { return {x / divisor, z / divisor}; }
  bool operator==(const PlaneVector& other) const;
  int32_t GetHashCode() const { return x.GetHashCode() ^ (z.GetHashCode() << 2); }
};

// An axis-aligned rectangle. It contains its edges, but rectangles that only touch do not overlap.
class RectangleXZ {
 public:
  RectangleXZ() = default;
  RectangleXZ(const Fixed64Vector3& center, Fixed64 width, Fixed64 depth);
  RectangleXZ(Fixed64 minX, Fixed64 minZ, Fixed64 width, Fixed64 depth)
      : _minX(minX), _minZ(minZ), _maxX(minX + width), _maxZ(minZ + depth) {}
  static RectangleXZ MinMaxRect(Fixed64 minX, Fixed64 minZ, Fixed64 maxX, Fixed64 maxZ) {
    return {minX, minZ, maxX - minX, maxZ - minZ};
  }

  Fixed64 width() const { return _maxX - _minX; }
  Fixed64 depth() const { return _maxZ - _minZ; }
  Fixed64Vector3 center() const;
  Fixed64Vector3 size() const { return {width(), Fixed64::Zero, depth()}; }

  bool Contains(const Fixed64Vector3& point) const {
    return point.x >= _minX && point.x <= _maxX && point.z >= _minZ && point.z <= _maxZ;
  }
  bool Contains(const RectangleXZ& other) const {
    return other._maxZ <= _maxZ && other._minZ >= _minZ && other._maxX <= _maxX && other._minX >= _minX;
  }
  bool Overlaps(const RectangleXZ& other) const {
    return other._maxX > _minX && other._minX < _maxX && other._maxZ > _minZ && other._minZ < _maxZ;
  }
  bool Overlaps(const Fixed64Bounds& b) const;

  bool operator==(const RectangleXZ&) const = default;

 private:
  Fixed64 _minX;
  Fixed64 _minZ;
  Fixed64 _maxX;
  Fixed64 _maxZ;
};

// A closed polygon, convex or not.
class PolygonXZ {
 public:
  PolygonXZ() = default;
  explicit PolygonXZ(std::vector<Fixed64Vector3> points) : _points(std::move(points)) {}
  explicit PolygonXZ(int32_t capacity) : _points(static_cast<size_t>(capacity)) {}
  static PolygonXZ empty() { return {}; }

  int32_t count() const { return Count(_points); }
  Fixed64Vector3& operator[](int32_t idx) { return At(_points, idx); }
  const Fixed64Vector3& operator[](int32_t idx) const { return At(_points, idx); }

  // The even-odd rule.
  bool Contains(const Fixed64Vector3& test) const;

 private:
  std::vector<Fixed64Vector3> _points;
};

// Equality of vectors whose squared distance is below a threshold.
class Vector3EqualityComparer {
 public:
  explicit Vector3EqualityComparer(Fixed64 equalityThreshold) : _equalityThreshold(equalityThreshold) {}

  bool Equals(const Fixed64Vector3& x, const Fixed64Vector3& y) const {
    return (x - y).SqrMagnitude() < _equalityThreshold;
  }
  int32_t GetHashCode(const Fixed64Vector3& v) const { return v.GetHashCode(); }

 private:
  Fixed64 _equalityThreshold;
};

}  // namespace Brask
