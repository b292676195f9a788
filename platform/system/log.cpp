/*
 * Hands each log line to the registered receivers, synchronously on the thread that logs.
 * Receivers join one process-wide list on construction and leave it on destruction, and the same
 * mutex is held through the callbacks.
 */
#include "platform/system/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "core/containers/list.h"

namespace Brask::Engine {
namespace {

// Recursive, because a callback may itself log, or create or destroy a receiver, while its thread
// holds the lock.
struct Receivers {
  std::recursive_mutex mutex;
  std::vector<LogReceiver*> list;
};

// Never destroyed: threads and static objects may still log while the process exits.
Receivers& AllReceivers() {
  static auto* const receivers = new Receivers;
  return *receivers;
}

}  // namespace

void Log(LogLevel level, const std::string& text) {
  Receivers& receivers = AllReceivers();
  const std::lock_guard lock(receivers.mutex);
  // Loops over a copy because callbacks may change the list. The check below then skips a receiver
  // that an earlier callback destroyed, before its pointer is used.
  for (LogReceiver* receiver : std::vector(receivers.list)) {
    if (!Contains(receivers.list, receiver) || std::exchange(receiver->busy_, true)) continue;
    try {
      receiver->callback_(level, text);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "A log receiver failed: %s\n", error.what());
    }
    receiver->busy_ = false;
  }
}

LogReceiver::LogReceiver(Callback callback) : callback_(std::move(callback)) {
  const std::lock_guard lock(AllReceivers().mutex);
  AllReceivers().list.push_back(this);
}

LogReceiver::~LogReceiver() {
  const std::lock_guard lock(AllReceivers().mutex);
  Remove(AllReceivers().list, this);
}

}  // namespace Brask::Engine
