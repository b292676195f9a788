// A message formatted once for every file and function that takes it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/format.h"

namespace Brask::Log {

struct LogMessage {
  std::string text;                        // The format text as it stands if it does not fit its arguments.
  std::vector<std::string> failureReport;  // What files get in that case: the fault, its source and the call stack.

  bool Failed() const { return !failureReport.empty(); }
};

LogMessage FormatLogMessage(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
LogMessage MakeLogMessage(std::string_view format, const Args&... args) {
  return FormatLogMessage(format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

// The local time as "2024-05-01 12:00:01.500".
std::string TimeStamp();

}  // namespace Brask::Log
