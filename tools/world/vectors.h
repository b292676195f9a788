// The engine's geometry types under their short names, for the whole world prototype.
#pragma once

#include "platform/math/shapes.h"

namespace Brask::World {

using Engine::Bounds;
using Engine::Mat4;
using Engine::Quat;
using Engine::Vec2;
using Engine::Vec3;

// The point below or above it at height 0.
inline Vec3 OnGround(const Vec3& point) { return {point.x, 0, point.z}; }

}  // namespace Brask::World
