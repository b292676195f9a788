// The logic clock of a battle.
#pragma once

#include <cstdint>

#include "core/math/fixed64.h"

namespace Brask {

// Counts fixed frames of 33 ms, so 30 frames make 990 ms and not a second.
class GameTime {
 public:
  static constexpr int32_t LogicFPS = 30;
  static constexpr int32_t MoveLoopCount = 1;
  static constexpr int32_t BulletLoopCount = 1;
  static constexpr int32_t LogicTimeOneFrameMs = 33;

  // In seconds.
  static constexpr Fixed64 LogicTimeOneFrameFixed64 = Fixed64(LogicTimeOneFrameMs) / Fixed64(1000);
  static constexpr Fixed64 LogicTimeMoveFixed64 = LogicTimeOneFrameFixed64 / Fixed64(MoveLoopCount);
  static constexpr Fixed64 LogicTimeBulletFixed64 = LogicTimeOneFrameFixed64 / Fixed64(BulletLoopCount);

  void UpdateOneFrame() { ++_totalFrameCount; }
  int32_t GetLogicFrame() const { return _totalFrameCount; }
  int32_t GetTimeMs() const { return _totalFrameCount * LogicTimeOneFrameMs; }
  // In seconds: the time of the load balancer, path requests and steering.
  Fixed64 GetTimeFixed() const { return Fixed64(_totalFrameCount) * LogicTimeOneFrameFixed64; }

  int32_t _totalFrameCount = 0;
};

}  // namespace Brask
