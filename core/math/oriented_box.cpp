/*
 * Decides whether a rotated rectangle and an axis-aligned one overlap by looking for an axis that
 * separates them. It first tries the two axes of the plain rectangle, then the two edge directions
 * of the rotated one; if none separates them, they intersect. Strict comparisons make touching
 * count.
 */
#include "core/math/oriented_box.h"

#include <algorithm>
#include <array>

namespace Brask {
namespace {

using Corners = std::array<Fixed64Vector2, 4>;

Corners CornersOf(Fixed64Vector2 start, Fixed64Vector2 right, Fixed64Vector2 up) {
  return {start, start + right, start + right + up, start + up};
}

template <typename Predicate>
bool All(const Corners& corners, Predicate predicate) {
  return std::all_of(corners.begin(), corners.end(), predicate);
}

}  // namespace

bool Oriented2DBBox::Intersects(const Fixed64Rect& r) const {
  const Corners box = CornersOf(BottomLeft - r.position(), Right, Up);
  if (All(box, [](Fixed64Vector2 c) { return c.x < 0; })) return false;
  if (All(box, [](Fixed64Vector2 c) { return c.y < 0; })) return false;
  if (All(box, [&](Fixed64Vector2 c) { return c.x > r.width(); })) return false;
  if (All(box, [&](Fixed64Vector2 c) { return c.y > r.height(); })) return false;

  const Corners rect = CornersOf(r.position() - BottomLeft, {r.width(), 0}, {0, r.height()});
  // As the edges are perpendicular, the box spans from 0 to the far corner along each. With Right
  // (2, 0) and Up (0, 1), a corner at x = 3 gives 2 * (3 - 2) = 2, which is beyond it.
  const Fixed64Vector2 farCorner = Right + Up;
  const auto separates = [&](Fixed64Vector2 edge) {
    return All(rect, [&](Fixed64Vector2 p) { return Fixed64Vector2::Dot(edge, p) < 0; }) ||
           All(rect, [&](Fixed64Vector2 p) { return Fixed64Vector2::Dot(edge, p - farCorner) > 0; });
  };
  return !separates(Right) && !separates(Up);
}

}  // namespace Brask
