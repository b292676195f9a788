/*
 * Works out how long particle systems play. The object-level function takes the longest of the
 * single systems' lengths, each of which is reduced from constants or curves to plain numbers and
 * then put together by PlayTime.
 */
#include "client/view/effect/particle_duration.h"

#include <algorithm>
#include <limits>

#include "platform/scene/scene_object.h"

namespace Brask::ParticleDuration {

using namespace Engine;
using Mode = MinMaxValue::Mode;

float GetParticleDuration(const SceneObject& effect, bool includeChildren, bool includeInactive, bool allowLoop) {
  if (!includeChildren) {
    const auto own = effect.GetComponent<ParticleSystem>();
    return own ? GetDuration(*own, allowLoop) : kNoLength;
  }
  // Starting at -1 lets any real length win, even the 0 of a system that does not emit.
  float longest = kNoLength;
  const Inactive inactive = includeInactive ? Inactive::Include : Inactive::Skip;
  for (const auto system : effect.GetComponentsInChildren<ParticleSystem>(inactive)) {
    longest = std::max(longest, GetDuration(*system, allowLoop));
  }
  return longest;
}

float GetDuration(const ParticleSystem& system, bool allowLoop) {
  // Tested before looping, so a looping system that emits nothing counts as 0 and not as endless.
  if (!system.emissionEnabled) return 0;
  if (system.loop && !allowLoop) return kNoLength;
  return PlayTime(GetMaxValue(system.startDelay), system.duration, GetMaxValue(system.startLifetime),
                  GetMinValue(system.rateOverTime));
}

// With a delay of 1, a duration of 5 and a lifetime of 2, a rate of 0 gives 3 and a rate of 10
// gives 6.
float PlayTime(float delay, float duration, float lifetime, float rate) {
  return delay + (rate <= 0 ? lifetime : std::max(duration, lifetime));
}

float GetMinValue(const Curve& curve) {
  float least = std::numeric_limits<float>::max();
  for (const CurveKey& key : curve.keys) least = std::min(least, key.value);
  return least;
}

float GetMaxValue(const Curve& curve) {
  float most = std::numeric_limits<float>::lowest();
  for (const CurveKey& key : curve.keys) most = std::max(most, key.value);
  return most;
}

// A single constant is kept in max and a single curve in maxCurve; the min members count only in
// the two-value modes.
float GetMinValue(const MinMaxValue& value) {
  if (value.mode == Mode::Curve) return GetMinValue(value.maxCurve);
  if (value.mode == Mode::TwoCurves) return std::min(GetMinValue(value.minCurve), GetMinValue(value.maxCurve));
  return value.mode == Mode::TwoConstants ? value.min : value.max;
}

float GetMaxValue(const MinMaxValue& value) {
  if (value.mode == Mode::Curve) return GetMaxValue(value.maxCurve);
  if (value.mode == Mode::TwoCurves) return std::max(GetMaxValue(value.minCurve), GetMaxValue(value.maxCurve));
  return value.max;
}

}  // namespace Brask::ParticleDuration
