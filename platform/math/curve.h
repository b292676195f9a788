// Keyframe curves.
#pragma once

#include <vector>

#include "core/record/fields.h"

namespace Brask::Engine {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  BRASK_FIELDS(time, value, inTangent, outTangent)

  bool operator==(const CurveKey&) const = default;
};

// Cubic Hermite between its keys; the first and last value hold outside them. Without keys it is 0.
struct Curve {
  std::vector<CurveKey> keys;  // In ascending time.

  BRASK_FIELDS(keys)

  static Curve Line(float startTime, float startValue, float endTime, float endValue);

  float Evaluate(float time) const;
  bool operator==(const Curve&) const = default;
};

}  // namespace Brask::Engine
