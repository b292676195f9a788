// The front of the battle-side log. Any thread may log: a line is formatted by the caller and written by a background
// thread. Until a folder is chosen, every level goes to files in the working directory.
//
//   TraceLog::Error("no HeroDesc {0}", heroId);
//   BRASK_TRACE("path of {0}: {1}", unitId, Describe(path));  // Arguments are evaluated only if the line is wanted.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/format.h"
#include "core/log/log_level.h"

namespace Brask::TraceLog {

// What chooses a line's per-battle file and stamps the line there.
struct BattleTag {
  int64_t uid = 0;
  uint64_t battleId = 0;
  int32_t frameCount = 0;
};

namespace Detail {

// The lowest level that any file or function takes at the moment.
inline constinit std::atomic<int32_t> lowestWantedLevel = LogLevel::TraceDetail;

void WriteArgs(int32_t level, const BattleTag* battle, std::string_view format, std::span<const FormatArg> args);

}  // namespace Detail

// False when a message of this level would reach nobody.
inline bool IsOn(int32_t level) { return level >= Detail::lowestWantedLevel.load(std::memory_order_relaxed); }

// A message of any level; with a battle tag it also goes to that battle's file.
template <class... Args>
void Write(int32_t level, const BattleTag* battle, std::string_view format, const Args&... args) {
  if (!IsOn(level)) return;
  Detail::WriteArgs(level, battle, format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

template <class... Args>
void TraceDetail(std::string_view format, const Args&... args) {
  Write(LogLevel::TraceDetail, nullptr, format, args...);
}

template <class... Args>
void Trace(std::string_view format, const Args&... args) {
  Write(LogLevel::Trace, nullptr, format, args...);
}

template <class... Args>
void Debug(std::string_view format, const Args&... args) {
  Write(LogLevel::Debug, nullptr, format, args...);
}

template <class... Args>
void Error(std::string_view format, const Args&... args) {
  Write(LogLevel::Error, nullptr, format, args...);
}

template <class... Args>
void BattleTraceDetail(int64_t uid, uint64_t battleId, int32_t frameCount, std::string_view format,
                       const Args&... args) {
  const BattleTag battle{uid, battleId, frameCount};
  Write(LogLevel::TraceDetail, &battle, format, args...);
}

template <class... Args>
void BattleTrace(int64_t uid, uint64_t battleId, int32_t frameCount, std::string_view format, const Args&... args) {
  const BattleTag battle{uid, battleId, frameCount};
  Write(LogLevel::Trace, &battle, format, args...);
}

template <class... Args>
void BattleDebug(int64_t uid, uint64_t battleId, int32_t frameCount, std::string_view format, const Args&... args) {
  const BattleTag battle{uid, battleId, frameCount};
  Write(LogLevel::Debug, &battle, format, args...);
}

template <class... Args>
void BattleError(int64_t uid, uint64_t battleId, int32_t frameCount, std::string_view format, const Args&... args) {
  const BattleTag battle{uid, battleId, frameCount};
  Write(LogLevel::Error, &battle, format, args...);
}

// Logs to "ai_battle.log" and "ai_bt_<battle id>.log" at the level, and errors also to "ai_battle.error".
void SetLogFilePath(std::string_view logPath, int32_t logLevel);
// The same under the external runtime's names, which begin with "ai_mono".
void SetMonoLogFilePath(std::string_view logPath, int32_t logLevel);

// Sets the error log's level too, so above Error that file receives nothing.
void SetLogLevel(int32_t logLevel);
int32_t GetLogLevel();

// Switch the main and error logs off and on.
void SetNoSeparateLogFile();
void SetSeparateLogFile();
// Switch the per-battle files off and on.
void SetNoBattleSeparateLogFile();
void SetBattleSeparateLogFile();

// The function receives every message as FormatLog gives it, whatever the log level. An empty function clears it.
void SetExternalLogFunction(std::function<void(const std::string& line)> function);

// "[time]|message\n".
std::string FormatLog(std::string_view format, std::span<const FormatArg> args);

// Shows bare messages of `lowestLevel` and above to an observer, on the thread that logs. An empty function clears it.
using Listener = std::function<void(int32_t level, const std::string& message)>;
void SetListener(int32_t lowestLevel, Listener listener);

// Writes what is queued and returns to the start-up folder, level and switches, with no external function. The
// listener stays: whoever set it clears it.
void Reset();

}  // namespace Brask::TraceLog

// Trace lines whose arguments cost nothing while the level is off. The arguments must have no side effects.
#define BRASK_LOG_IF_ON(level, ...)                                                            \
  do {                                                                                         \
    if (::Brask::TraceLog::IsOn(level)) ::Brask::TraceLog::Write(level, nullptr, __VA_ARGS__); \
  } while (false)
#define BRASK_TRACE(...) BRASK_LOG_IF_ON(::Brask::LogLevel::Trace, __VA_ARGS__)
#define BRASK_TRACE_DETAIL(...) BRASK_LOG_IF_ON(::Brask::LogLevel::TraceDetail, __VA_ARGS__)
