// How long particle systems play, in seconds.
#pragma once

#include "platform/animation/particle_system.h"

namespace Brask::ParticleDuration {

inline constexpr float kNoLength = -1;

// The longest of the object's systems; one that gives no length does not count.
float GetParticleDuration(const Engine::SceneObject& effect, bool includeChildren, bool includeInactive,
                          bool allowLoop);
// A looping system has no length, unless one round of it is allowed to count.
float GetDuration(const Engine::ParticleSystem& system, bool allowLoop);
// Of one round. A system without a rate emits only at its start, so its duration does not count.
float PlayTime(float delay, float duration, float lifetime, float rate);

// Over the keys' values. Without keys the minimum is the largest float and the maximum the lowest.
float GetMinValue(const Engine::Curve& curve);
float GetMaxValue(const Engine::Curve& curve);
float GetMinValue(const Engine::MinMaxValue& value);
float GetMaxValue(const Engine::MinMaxValue& value);

}  // namespace Brask::ParticleDuration
