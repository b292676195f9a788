/*
 * Passes one set of files between two threads under a single lock: one side requests names and
 * waits in Await, the other takes the request and delivers. Cancelling is final and makes both
 * TakeRequest and Await return nothing.
 */
#include "battle/host/machine/file_hand_over.h"

#include <utility>

namespace Brask {

void FileHandOver::Request(std::vector<std::string> names) {
  const std::lock_guard lock(mutex_);
  names_ = std::move(names);
  requested_ = true;
}

bool FileHandOver::WasRequested() const {
  const std::lock_guard lock(mutex_);
  return requested_;
}

std::optional<std::vector<std::string>> FileHandOver::TakeRequest() {
  const std::lock_guard lock(mutex_);
  if (cancelled_) return std::nullopt;
  // Taking the names empties the request, so it is served once, while requested_ stays set.
  return std::exchange(names_, std::nullopt);
}

void FileHandOver::Deliver(std::vector<File> files) {
  const std::lock_guard lock(mutex_);
  files_ = std::move(files);
  changed_.notify_all();
}

std::optional<std::vector<FileHandOver::File>> FileHandOver::Await() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return files_ || cancelled_; });
  if (cancelled_) return std::nullopt;
  return std::exchange(files_, std::nullopt);
}

void FileHandOver::Cancel() {
  const std::lock_guard lock(mutex_);
  cancelled_ = true;
  changed_.notify_all();
}

}  // namespace Brask
