// Things that have a place in the world.
#pragma once

#include "core/math/vec3_ref.h"

namespace Brask {

// Anything that can be asked where it is. The answer is the object's own vector, not a copy.
class IPositioned {
 public:
  virtual ~IPositioned() = default;
  virtual const Vec3Ref& position() const = 0;
};

}  // namespace Brask
