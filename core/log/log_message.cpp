/*
 * Formats a log message and, when the text does not fit its arguments, returns the raw text with a
 * three-part report instead of raising.
 */
#include "core/log/log_message.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "core/time/date_time.h"
#include "core/time/time_util.h"

namespace Brask::Log {
namespace {

std::string CallStack() {
  std::array<void*, 16> frames{};
  const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
  // backtrace_symbols returns one allocated block, so a single free releases all the names. It
  // gives null on failure, which the loop tests for.
  const std::unique_ptr<char*[], decltype(&std::free)> names(backtrace_symbols(frames.data(), count), &std::free);
  std::string stack;
  for (size_t i = 0; names && i < static_cast<size_t>(count); ++i) stack.append(" at ").append(names[i]);
  return stack;
}

}  // namespace

LogMessage FormatLogMessage(std::string_view format, std::span<const FormatArg> args) {
  if (auto text = TryFormatArgs(format, args)) return {std::move(*text), {}};
  std::string source(format);
  return {source, {Format("The format text does not fit its {0} argument(s)", args.size()), source, CallStack()}};
}

std::string TimeStamp() { return DateTime::FromUnixMs(TimeUtil::GetNowSysMs()).ToString(); }

}  // namespace Brask::Log
