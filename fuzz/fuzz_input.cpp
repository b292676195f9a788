/*
 * Turns off the separate log files and sets the log level, which the fuzzers do once, before their
 * first input.
 */
#include "fuzz/fuzz_input.h"

#include "core/log/log_level.h"
#include "core/log/trace_log.h"

namespace Brask::Fuzz {

void QuietLogs() {
  TraceLog::SetNoSeparateLogFile();
  TraceLog::SetNoBattleSeparateLogFile();
  TraceLog::SetLogLevel(LogLevel::Error);
}

}  // namespace Brask::Fuzz
