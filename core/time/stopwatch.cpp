/*
 * Gathers finished spans in elapsed_; only an open span needs the clock.
 */
#include "core/time/stopwatch.h"

#include <chrono>
#include <ratio>

namespace Brask {

int64_t Stopwatch::SteadyTicks() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, Frequency>>;
  return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Stopwatch::Start() {
  if (running_) return;
  startedAt_ = clock_();
  running_ = true;
}

void Stopwatch::Stop() {
  // Has to come before running_ is cleared, or the open span is lost.
  elapsed_ = ElapsedTicks();
  running_ = false;
}

void Stopwatch::Reset() {
  elapsed_ = 0;
  running_ = false;
}

void Stopwatch::Restart() {
  // Start does nothing while running, so Reset goes first.
  Reset();
  Start();
}

}  // namespace Brask
