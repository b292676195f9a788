// Lets a test read what is logged through TraceLog.
//
//   LogCapture log;
//   LoadHero(7);
//   EXPECT_THAT(log.Errors(), ElementsAre("no HeroDesc 7"));
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/log/trace_log.h"

namespace Brask {

// Collects the bare messages of every thread while it lives, one capture at a time. It switches the log files off.
class LogCapture {
 public:
  explicit LogCapture(int32_t lowestLevel = LogLevel::TraceDetail) {
    TraceLog::SetNoSeparateLogFile();
    TraceLog::SetNoBattleSeparateLogFile();
    TraceLog::SetListener(lowestLevel, [this](int32_t level, const std::string& text) {
      const std::lock_guard lock(mutex_);
      messages_.push_back({level, text});
    });
  }
  ~LogCapture() { TraceLog::SetListener(LogLevel::None, nullptr); }

  std::vector<std::string> Lines() const { return Between(LogLevel::Any, LogLevel::None); }
  std::vector<std::string> Lines(int32_t level) const { return Between(level, level); }
  std::vector<std::string> Errors() const { return Lines(LogLevel::Error); }

  // The error lines, which are then forgotten.
  std::vector<std::string> TakeErrors() {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> errors;
    for (const Message& message : messages_) {
      if (message.level == LogLevel::Error) errors.push_back(message.text);
    }
    std::erase_if(messages_, [](const Message& message) { return message.level == LogLevel::Error; });
    return errors;
  }

  void Clear() {
    const std::lock_guard lock(mutex_);
    messages_.clear();
  }

 private:
  struct Message {
    int32_t level;
    std::string text;
  };

  std::vector<std::string> Between(int32_t lowestLevel, int32_t highestLevel) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const Message& message : messages_) {
      if (message.level >= lowestLevel && message.level <= highestLevel) lines.push_back(message.text);
    }
    return lines;
  }

  mutable std::mutex mutex_;
  std::vector<Message> messages_;
};

}  // namespace Brask
