// Rectangles of whole cells.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/math/vector.h"

namespace Brask::World::Utils {

// All four bounds are inside.
struct IntRect {
  // The matrices (a, b, c, d) of 0 to 3 quarter turns.
  static constexpr std::array<int32_t, 16> Rotations{1, 0, 0, 1, 0, 1, -1, 0, -1, 0, 0, -1, 0, -1, 1, 0};

  int32_t xmin = 0;
  int32_t ymin = 0;
  int32_t xmax = 0;
  int32_t ymax = 0;

  static bool Intersects(const IntRect& a, const IntRect& b) {
    return a.xmin <= b.xmax && a.ymin <= b.ymax && a.xmax >= b.xmin && a.ymax >= b.ymin;
  }
  // Not valid when they do not intersect.
  static IntRect Intersection(const IntRect& a, const IntRect& b);
  static IntRect Union(const IntRect& a, const IntRect& b);

  bool IsValid() const { return xmin <= xmax && ymin <= ymax; }
  int32_t Width() const { return xmax + 1 - xmin; }
  int32_t Height() const { return ymax + 1 - ymin; }
  bool Contains(int32_t x, int32_t y) const { return Intersects(*this, {x, y, x, y}); }

  IntRect ExpandToContain(int32_t x, int32_t y) const { return Union(*this, {x, y, x, y}); }
  IntRect Expand(int32_t range) const { return {xmin - range, ymin - range, xmax + range, ymax + range}; }
  // About the origin. Raises an IndexError outside 0 to 3.
  IntRect Rotate(int32_t quarterTurns) const;
  IntRect Offset(int32_t x, int32_t y) const { return {xmin + x, ymin + y, xmax + x, ymax + y}; }
  IntRect Offset(const Engine::Vec2Int& offset) const { return Offset(offset.x, offset.y); }

  bool operator==(const IntRect&) const = default;
  int32_t GetHashCode() const { return (xmin * 131071) ^ (ymin * 3109) ^ (xmax * 3571) ^ (ymax * 7); }
  std::string ToString() const;
};

}  // namespace Brask::World::Utils
