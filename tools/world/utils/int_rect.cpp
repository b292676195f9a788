/*
 * Combines and turns cell rectangles through their bounds.
 */
#include "tools/world/utils/int_rect.h"

#include <algorithm>

#include "core/base/checked.h"
#include "core/base/format.h"

namespace Brask::World::Utils {

// Rectangles that lie apart give crossed bounds: x of 0...2 and 5...7 gives 5...2.
IntRect IntRect::Intersection(const IntRect& a, const IntRect& b) {
  return {std::max(a.xmin, b.xmin), std::max(a.ymin, b.ymin), std::min(a.xmax, b.xmax), std::min(a.ymax, b.ymax)};
}

IntRect IntRect::Union(const IntRect& a, const IntRect& b) {
  return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax), std::max(a.ymax, b.ymax)};
}

IntRect IntRect::Rotate(int32_t quarterTurns) const {
  // Widened first, since 1 << 30 turns times 4 would wrap to index 0.
  const int32_t* matrix = &At(Rotations, int64_t{quarterTurns} * 4);
  const auto turnedCorner = [matrix](int32_t x, int32_t y) {
    return IntRect{}.Offset(matrix[0] * x + matrix[1] * y, matrix[2] * x + matrix[3] * y);
  };
  // A turn can swap lower and upper bounds, and the union sorts them: one turn takes (1, 2) to (2,
  // -1).
  return Union(turnedCorner(xmin, ymin), turnedCorner(xmax, ymax));
}

std::string IntRect::ToString() const { return Format("[x: {0}...{1}, y: {2}...{3}]", xmin, xmax, ymin, ymax); }

}  // namespace Brask::World::Utils
