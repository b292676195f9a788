/*
 * Builds straight curves and evaluates keyframe curves, by finding the two keys round a time and
 * blending their values and tangents. The search relies on keys in ascending time.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>

namespace Brask::Engine {

Curve Curve::Line(float startTime, float startValue, float endTime, float endValue) {
  // Equal times would divide by zero below; the single key gives the start value everywhere.
  if (startTime == endTime) return {{{startTime, startValue}}};
  const float slope = (endValue - startValue) / (endTime - startTime);
  return {{{startTime, startValue, 0, slope}, {endTime, endValue, slope, 0}}};
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // The search is for a strictly later key, so of several keys at one time the last applies, and
  // the span below is above zero.
  const auto next = std::find_if(keys.begin(), keys.end(), [time](const CurveKey& key) { return key.time > time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;

  const CurveKey& from = *(next - 1);
  // An infinite tangent makes a step.
  if (std::isinf(from.outTangent) || std::isinf(next->inTangent)) return from.value;
  // Tangents are slopes per unit of time, so they are scaled by the span to fit t.
  const float span = next->time - from.time;
  const float t = (time - from.time) / span;
  const float rest = 1 - t;
  return rest * rest * ((1 + 2 * t) * from.value + t * span * from.outTangent) +
         t * t * ((3 - 2 * t) * next->value - rest * span * next->inTangent);
}

}  // namespace Brask::Engine
