// Resumable routines: coroutines that the frame loop steps.
//
//   Routine Blinker::Blink() {
//     while (true) {
//       Toggle();
//       co_await Seconds(0.5f);
//     }
//   }
//   ...
//   StartRoutine(Blink());
//
// A routine outlives the call that made it, so it takes its parameters by value and is never a capturing lambda.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/scene/object.h"

namespace Brask::Engine {

// What a routine waits for. The condition is first tested in the next frame; without one, that frame ends the wait.
struct Wait {
  std::function<bool()> until;
};

inline Wait NextFrame() { return {}; }
inline Wait Until(std::function<bool()> condition) { return {std::move(condition)}; }
// In game time, from now.
Wait Seconds(float seconds);

// A routine that has not been started yet. Another routine may co_await it, which runs it to its end.
class [[nodiscard]] Routine {
 public:
  struct promise_type;

  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  ~Routine();

  // Runs it to its next wait if its present one is over, and tells whether it goes on. Its errors reach the caller.
  bool Advance();
  // The object that it last gave with co_yield, which also waits a frame.
  Handle<Object> current() const;

 private:
  explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}

  std::coroutine_handle<promise_type> frame_;
};

struct Routine::promise_type {
  Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
  std::suspend_always initial_suspend() { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  std::suspend_always await_transform(Wait next) {
    wait = std::move(next);
    return {};
  }
  std::suspend_always await_transform(Routine routine) {
    inner = std::make_unique<Routine>(std::move(routine));
    return {};
  }

  std::suspend_always yield_value(Object& object) {
    current = object;
    return {};
  }

  Handle<Object> current;
  Wait wait;
  std::unique_ptr<Routine> inner;
  std::exception_ptr error;
};

class Component;

namespace Detail {
struct RunningRoutine;
}

// A started routine. The default one has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  bool running() const;
  void Stop() const;
  // For another routine to co_await.
  Wait Ended() const;

 private:
  friend class Component;
  explicit RoutineHandle(std::weak_ptr<Detail::RunningRoutine> routine) : routine_(std::move(routine)) {}

  std::weak_ptr<Detail::RunningRoutine> routine_;
};

}  // namespace Brask::Engine
