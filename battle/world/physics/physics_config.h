// The constants of the physics. The float literals are deliberate: their rounding is part of every result.
#pragma once

#include <cstdint>

#include "core/math/fixed64.h"

namespace Brask::PhysicsConfig {

inline constexpr Fixed64 ResolveSlop = Fixed64::FromFloat(0.001f);  // Overlap that is left alone.
inline constexpr Fixed64 ResolveRate =
    Fixed64::FromFloat(0.4f);  // Share of the remaining overlap that one step removes.
inline constexpr Fixed64 AreaMassRatio = Fixed64::FromFloat(0.01f);  // Mass is area times density times this.

inline constexpr Fixed64 DEFAULT_DENSITY = 1;
inline constexpr Fixed64 DEFAULT_RESTITUTION = Fixed64::FromFloat(0.5f);
inline constexpr Fixed64 DEFAULT_FRICTION = Fixed64::FromFloat(0.8f);
inline constexpr Fixed64 DEFAULT_DAMPING = Fixed64::FromFloat(0.999f);
inline constexpr int32_t DEFAULT_ITERATION_COUNT = 20;

inline constexpr Fixed64 AABB_EXTENSION = Fixed64::FromFloat(0.2f);  // Margin round the leaves of the box tree.
inline constexpr int32_t MAX_CONTACTS = 3;
inline constexpr int32_t INVALID_TIME = -1;
inline constexpr Fixed64 MINIMUM_DYNAMIC_MASS = Fixed64::FromFloat(0.00001f);

}  // namespace Brask::PhysicsConfig
