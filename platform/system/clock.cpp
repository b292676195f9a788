#include "platform/system/clock.h"

#include <chrono>

#include "platform/scene/runtime.h"

namespace Brask::Engine {

int64_t Clock::SteadyMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void Clock::BeginFrame(float seconds) {
  ++frameCount_;
  unscaledDeltaTime_ = seconds;
  deltaTime_ = seconds * timeScale;
  realTime_ += seconds;
  time_ += deltaTime_;
}

bool Clock::BeginFixedStep() {
  // Lets a frame of 0.1f hold five steps of 0.02f, whichever way the two were rounded.
  constexpr double kRounding = 1e-6;
  inFixedStep_ = fixedDeltaTime > 0 && fixedTime_ + fixedDeltaTime <= time_ + kRounding;
  if (inFixedStep_) fixedTime_ += fixedDeltaTime;
  return inFixedStep_;
}

Clock& Time() { return State<Clock>(); }

}  // namespace Brask::Engine
