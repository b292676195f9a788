// The client's log: one hub that hands every line to its loggers. The battle has a separate log of its own.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/checked.h"
#include "core/base/format.h"
#include "core/record/named_enum.h"

namespace Brask {

// The type of a line is also its level.
BRASK_ENUM(XLogType, Debug = 0, Release = 1, Warning = 2, Error = 3);

using TraceLevel = XLogType;

struct TraceItem {
  TraceLevel level = TraceLevel::Debug;
  std::string content;
};

class IXLogger {
 public:
  virtual ~IXLogger() = default;
  virtual void Log(const std::string& line, int32_t level) = 0;
  virtual void Release() = 0;
};

// Any thread may log. The loggers are called one at a time, under the hub's lock.
class XLog {
 public:
  static XLog& Instance();

  // Without arguments the text is the message; with them it is a composite format.
  static void LogDebug(std::string_view text, const auto&... args) { Write(XLogType::Debug, text, args...); }
  static void LogRelease(std::string_view text, const auto&... args) { Write(XLogType::Release, text, args...); }
  static void LogWarning(std::string_view text, const auto&... args) { Write(XLogType::Warning, text, args...); }
  static void LogError(std::string_view text, const auto&... args) { Write(XLogType::Error, text, args...); }

  void Log(XLogType type, const std::string& message);
  void AddLogger(Shared<IXLogger> logger);
  void RemoveLogger(const Shared<IXLogger>& logger);
  void ReleaseAllLogger();
  // The kept lines, oldest first, with nothing between them.
  std::string ToString() const;
  // Back to no lines, no loggers and the default settings.
  void Reset();

  // A return address as "Type.Method(Parameter types) (at File:Line)". A native frame carries no source position,
  // so the file is empty and the line 0; an address without a symbol stands in for the method.
  static std::string StackFrameToString(void* frame);
  // The same text from a function's readable signature, such as "ns::Type::Method(int, char const*) const".
  static std::string FormatStackFrame(std::string_view signature, std::string_view file = {}, int32_t line = 0);

  static constexpr int32_t kDefaultMsgCount = 8000;
  static inline int32_t sMsgCount = kDefaultMsgCount;  // How many lines are kept.
  static inline bool sOutputEngine = true;

 private:
  static void Write(XLogType type, std::string_view text, const auto&... args) {
    Instance().Log(type, sizeof...(args) == 0 ? std::string(text) : Format(text, args...));
  }

  mutable std::recursive_mutex mutex_;
  std::deque<std::string> mLogQueue;
  std::vector<Shared<IXLogger>> mLoggerList;
};

}  // namespace Brask
