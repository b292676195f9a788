/*
 * Runs one piece of work on a POSIX thread whose stack size the caller picks. The constructor
 * stores the work before it creates the thread, since Run reads it through the object at once. The
 * destructor joins, so the object outlives the work.
 */
#include "battle/host/machine/logic_thread.h"

#include <sched.h>

#include <system_error>

namespace Brask {
namespace {

// A refusal costs only speed.
void RaiseOwnPriority() {
  int policy = 0;
  sched_param param{};
  if (pthread_getschedparam(pthread_self(), &policy, &param) != 0) return;
  param.sched_priority = sched_get_priority_max(policy);
  pthread_setschedparam(pthread_self(), policy, &param);
}

}  // namespace

LogicThread::LogicThread(size_t stackSize, std::function<void()> work) : work_(std::move(work)) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stackSize);
  const int error = pthread_create(&thread_, &attributes, Run, this);
  pthread_attr_destroy(&attributes);
  // pthread_create returns its error code and does not set errno. After this throw the destructor
  // does not run, so no join is tried on a thread that never started.
  if (error != 0) throw std::system_error(error, std::generic_category(), "The battle's logic thread cannot start");
}

LogicThread::~LogicThread() { pthread_join(thread_, nullptr); }

void* LogicThread::Run(void* self) {
  RaiseOwnPriority();
  static_cast<LogicThread*>(self)->work_();
  return nullptr;
}

}  // namespace Brask
