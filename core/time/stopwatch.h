// Monotonic time for measuring how long work takes.
#pragma once

#include <cstdint>

namespace Brask {

// Adds up the time between each Start and Stop.
class Stopwatch {
 public:
  static constexpr int64_t Frequency = 10'000'000;  // Ticks a second.
  using Clock = int64_t (*)();                      // Gives ticks since some fixed moment.

  static int64_t SteadyTicks();

  explicit Stopwatch(Clock clock = SteadyTicks) : clock_(clock) {}

  void Start();
  void Stop();
  void Reset();
  void Restart();

  int64_t ElapsedTicks() const { return elapsed_ + (running_ ? clock_() - startedAt_ : 0); }
  int64_t ElapsedMilliseconds() const { return ElapsedTicks() / (Frequency / 1000); }

 private:
  Clock clock_;
  int64_t elapsed_ = 0;
  int64_t startedAt_ = 0;
  bool running_ = false;
};

}  // namespace Brask
