// Files that the logic thread needs and only the client's main thread may read.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/record/payload.h"

namespace Brask {

// A value that one thread publishes whole, in one step, and another reads once it sees it set. A wait for it ends
// when the value comes or when the exchange is cancelled.
template <class T>
class Published {
 public:
  void Set(T value) {
    const std::lock_guard lock(mutex_);
    value_ = std::move(value);
    changed_.notify_all();
  }

  bool IsSet() const {
    const std::lock_guard lock(mutex_);
    return value_.has_value();
  }

  // A copy, for a value that another thread may clear meanwhile.
  std::optional<T> Get() const {
    const std::lock_guard lock(mutex_);
    return value_;
  }

  // Only the thread that clears the value may read through the pointer. None once the exchange is cancelled.
  const T* Await() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return value_ || cancelled_; });
    return cancelled_ ? nullptr : &*value_;
  }

  void Clear() {
    const std::lock_guard lock(mutex_);
    value_.reset();
  }

  void Cancel() {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<T> value_;
  bool cancelled_ = false;
};

struct HandedFile {
  std::string name;
  Bytes content;  // Empty when the file could not be read.
};

using FileNames = std::vector<std::string>;
using HandedFiles = std::vector<HandedFile>;

}  // namespace Brask
