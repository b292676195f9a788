// Orders units or cells by their distance from a point.
#pragma once

#include <cstdint>

#include "battle/world/container/positioned.h"
#include "battle/world/grid/cell.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// A comparison for ListSort over pointers to units or cells. Missing items count as farthest.
class DistanceComparer {
 public:
  enum class Order { NearestFirst = 1, FarthestFirst = -1 };

  DistanceComparer(const Fixed64Vector3& point, Order order)
      : compareTo(point), _sortDir(static_cast<int32_t>(order)) {}

  template <class Pointer>
  int32_t operator()(const Pointer& a, const Pointer& b) const {
    if (!a) return _sortDir;
    if (!b) return -_sortDir;
    const Fixed64 first = (PositionOf(*a) - compareTo).SqrMagnitude();
    const Fixed64 second = (PositionOf(*b) - compareTo).SqrMagnitude();
    if (first == second) return 0;
    return first < second ? -_sortDir : _sortDir;
  }

 private:
  static const Fixed64Vector3& PositionOf(const IPositioned& item) { return *item.position(); }
  static const Fixed64Vector3& PositionOf(const Cell& cell) { return *cell.position; }

  Fixed64Vector3 compareTo;
  int32_t _sortDir;
};

}  // namespace Brask
