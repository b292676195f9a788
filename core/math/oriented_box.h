// A rectangle in the plane that may be rotated.
#pragma once

#include "core/math/fixed64_rect.h"
#include "core/math/fixed64_vector2.h"

namespace Brask {

// A corner and the two perpendicular edges that start there, at full length.
struct Oriented2DBBox {
  Fixed64Vector2 BottomLeft;
  Fixed64Vector2 Right;
  Fixed64Vector2 Up;

  // Shapes that only touch intersect.
  bool Intersects(const Fixed64Rect& r) const;
};

}  // namespace Brask
