// The pace of the steering work that is too costly for every frame.
#pragma once

#include "core/math/fixed64.h"

namespace Brask {

// Comes due once 0.2 s have passed, which is every seventh frame: the remainder is dropped.
class SteeringTimer {
 public:
  bool Advance(Fixed64 deltaTime) {
    _lastUpdateTimePass += deltaTime;
    if (_lastUpdateTimePass < kInterval) return false;
    _lastUpdateTimePass = 0;
    return true;
  }

 private:
  static constexpr Fixed64 kInterval = Fixed64::FromDouble(0.2);

  Fixed64 _lastUpdateTimePass;
};

}  // namespace Brask
