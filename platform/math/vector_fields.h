// Lets a record hold float vectors. Each is a nested record with the members "x", "y" and "z".
#pragma once

#include "core/record/record_type.h"
#include "platform/math/vector.h"

namespace Brask::RecordDetail {

template <>
inline ValueType Describe<Engine::Vec2>() {
  const Engine::Vec2 sample;
  return {.reset = &Reset<Engine::Vec2>, .fields = FieldCollector{&sample}("x, y", sample.x, sample.y)};
}

template <>
inline ValueType Describe<Engine::Vec3>() {
  const Engine::Vec3 sample;
  return {.reset = &Reset<Engine::Vec3>, .fields = FieldCollector{&sample}("x, y, z", sample.x, sample.y, sample.z)};
}

}  // namespace Brask::RecordDetail
