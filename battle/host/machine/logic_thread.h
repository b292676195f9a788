// A thread with a chosen stack size, which the standard one cannot have.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace Brask {

// Runs the work at the highest priority of the process's scheduling policy, and waits for it when destroyed.
class LogicThread {
 public:
  // The work must not throw.
  LogicThread(size_t stackSize, std::function<void()> work);
  ~LogicThread();
  LogicThread(const LogicThread&) = delete;
  LogicThread& operator=(const LogicThread&) = delete;

 private:
  static void* Run(void* self);

  std::function<void()> work_;
  pthread_t thread_{};
};

}  // namespace Brask
