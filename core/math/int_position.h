// Positions as records, tables and the battle rules hold them: integers in thousandths of a map unit.
#pragma once

#include <cstdint>
#include <string>

#include "core/math/fixed64_vector3.h"

namespace Brask {

// A point in the plane. As a ground position, its y is the map's z.
struct Vector2IntFloat {
  int32_t x = 0;
  int32_t y = 0;

  constexpr Vector2IntFloat() = default;
  constexpr Vector2IntFloat(int32_t newX, int32_t newY) : x(newX), y(newY) {}

  constexpr bool IsZero() const { return x == 0 && y == 0; }
  std::string ToString() const;

  // Each changes this point and returns it.
  Vector2IntFloat& Add(Vector2IntFloat other);
  Vector2IntFloat& Subtract(Vector2IntFloat other);
  Vector2IntFloat& Multiply(int32_t factor);
  Vector2IntFloat& Divide(int32_t divisor);

  // Computed in 32 bits, so it wraps from a distance of 46341 thousandths.
  static int64_t DistanceSquared(Vector2IntFloat value1, Vector2IntFloat value2);
  static int64_t Distance(Vector2IntFloat value1, Vector2IntFloat value2);

  friend constexpr bool operator==(Vector2IntFloat, Vector2IntFloat) = default;
};

// A point on the map; y is the height.
struct Vector3IntFloat {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;

  constexpr Vector3IntFloat() = default;
  constexpr Vector3IntFloat(int32_t newX, int32_t newY, int32_t newZ) : x(newX), y(newY), z(newZ) {}

  constexpr Fixed64Vector3 ToFixed64() const {
    return {Fixed64::FromThousandths(x), Fixed64::FromThousandths(y), Fixed64::FromThousandths(z)};
  }
  // x and z only.
  std::string ToString() const;

  friend constexpr bool operator==(const Vector3IntFloat&, const Vector3IntFloat&) = default;
};

// A pair of points.
struct DoublePoint {
  Vector2IntFloat basePoint;
  Vector2IntFloat beginPoint;
};

}  // namespace Brask
