// The asset manager's way into the client's log.
#pragma once

#include "client/framework/log/xlog.h"
#include "platform/scene/runtime.h"

namespace Brask::Vessa {

struct XLog {
  // Off by default; warnings and errors always pass.
  static bool& EnableLog() { return Engine::State<XLog>().enabled; }

  static void Log(std::string_view message) { LogFormat(message); }
  static void LogFormat(std::string_view format, const auto&... args) {
    if (EnableLog()) Brask::XLog::LogDebug(format, args...);
  }
  static void LogWarning(std::string_view format, const auto&... args) { Brask::XLog::LogWarning(format, args...); }
  static void LogError(std::string_view format, const auto&... args) { Brask::XLog::LogError(format, args...); }

  bool enabled = false;
};

}  // namespace Brask::Vessa
