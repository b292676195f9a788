// Files that the logic thread needs and only the client's main thread may read.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/record/payload.h"

namespace Brask {

// One exchange: the logic thread requests and awaits, and the main thread takes the request and delivers.
class FileHandOver {
 public:
  struct File {
    std::string name;
    Bytes content;  // Empty when the file could not be read.
  };

  void Request(std::vector<std::string> names);
  bool WasRequested() const;

  // The names, once; nothing before the request and after it has been taken.
  std::optional<std::vector<std::string>> TakeRequest();
  void Deliver(std::vector<File> files);

  // Waits for the delivery. Nothing once the exchange is cancelled.
  std::optional<std::vector<File>> Await();
  void Cancel();

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::vector<std::string>> names_;
  std::optional<std::vector<File>> files_;
  bool requested_ = false;
  bool cancelled_ = false;
};

}  // namespace Brask
