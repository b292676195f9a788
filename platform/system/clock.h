// The engine's time, in seconds. It advances only when the engine is stepped.
#pragma once

#include <cstdint>
#include <functional>

namespace Brask::Engine {

class Clock {
 public:
  // Scaled; inside a fixed step, the length of that step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Game time: the sum of the scaled frame times.
  float time() const { return static_cast<float>(time_); }
  double preciseTime() const { return time_; }
  float realTime() const { return static_cast<float>(realTime_); }
  int64_t frameCount() const { return frameCount_; }

  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  // Milliseconds on a monotonic clock, for timing work inside one frame. Tests replace it.
  std::function<int64_t()> stopwatch = SteadyMilliseconds;

 private:
  friend class Runtime;

  static int64_t SteadyMilliseconds();
  void BeginFrame(float seconds);
  // False once the fixed steps have caught up with game time.
  bool BeginFixedStep();

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

Clock& Time();

}  // namespace Brask::Engine
