/*
 * Passes each message to the log files, an external function and a listener. One Settings object
 * behind one mutex holds the switches, and the setters change it through Configure, which then
 * republishes the lowest level that anyone wants. Write tests that atomic level without a lock and
 * calls WriteArgs, which formats the message, queues it for the files under the mutex and calls
 * the two functions after releasing it.
 */
#include "core/log/trace_log.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "core/log/log_message.h"
#include "core/log/log_write_thread.h"
#include "core/log/logger.h"

namespace Brask::TraceLog {
namespace {

constexpr std::string_view kMainStem = "ai";
constexpr std::string_view kMonoStem = "ai_mono";
constexpr std::string_view kStartFolder = "./";
// Matches the initial lowestWantedLevel, so the filter is right before the first Configure.
constexpr int32_t kStartLevel = LogLevel::TraceDetail;

struct Loggers {
  // The error log starts at Error whatever level is passed; SetLogLevel can change that later.
  Loggers(std::string_view folder, std::string_view stem, int32_t level)
      : s_logger(folder, std::string(stem) + "_battle.log", level),
        s_errorlogger(folder, std::string(stem) + "_battle.error", LogLevel::Error),
        s_battleLogger(folder, stem, level) {}

  Log::Logger s_logger;
  Log::Logger s_errorlogger;
  Log::BattleLogger s_battleLogger;
};

struct Settings {
  std::optional<Loggers> loggers;  // Made on first need, because a logger starts the writer thread.
  bool s_noLogFile = false;
  bool s_noBattleLogFile = false;
  std::function<void(const std::string&)> s_loggerAction;
  Listener listener;
  int32_t listenerLevel = LogLevel::None;

  Loggers& GetLoggers() {
    if (!loggers) loggers.emplace(kStartFolder, kMainStem, kStartLevel);
    return *loggers;
  }

  int32_t LowestWantedLevel() const {
    if (s_loggerAction) return LogLevel::Any;
    // The battle logger need not be asked: it is made with the main logger's level, and
    // SetLogLevel changes both together. Before the loggers exist, the level they would start with
    // counts.
    const int32_t fileLevel =
        loggers ? std::min(loggers->s_logger.GetLevel(), loggers->s_errorlogger.GetLevel()) : kStartLevel;
    const bool filesOff = s_noLogFile && s_noBattleLogFile;
    return std::min(filesOff ? LogLevel::None : fileLevel, listener ? listenerLevel : LogLevel::None);
  }
};

struct Front {
  std::mutex mutex;
  Settings settings;
};

// Never destroyed, so that destructors of statics may still log.
Front& GetFront() {
  static Front& front = *new Front;
  return front;
}

// The change runs with the mutex held, so it must not log or call another setter here, which would
// lock the same mutex again.
template <class Change>
void Configure(Change change) {
  Front& front = GetFront();
  const std::lock_guard lock(front.mutex);
  change(front.settings);
  Detail::lowestWantedLevel = front.settings.LowestWantedLevel();
}

void WriteToFiles(Settings& settings, int32_t level, const BattleTag* battle, const Log::LogMessage& message) {
  if (!settings.s_noLogFile) {
    settings.GetLoggers().s_logger.LogByLevel(level, message);
    if (level == LogLevel::Error) settings.GetLoggers().s_errorlogger.LogByLevel(level, message);
  }
  if (battle && !settings.s_noBattleLogFile) {
    settings.GetLoggers().s_battleLogger.LogByLevel(battle->uid, battle->battleId, battle->frameCount, level, message);
  }
}

std::string ExternalLine(const Log::LogMessage& message) { return "[" + Log::TimeStamp() + "]|" + message.text + "\n"; }

}  // namespace

void Detail::WriteArgs(int32_t level, const BattleTag* battle, std::string_view format,
                       std::span<const FormatArg> args) {
  const Log::LogMessage message = Log::FormatLogMessage(format, args);

  Front& front = GetFront();
  std::unique_lock lock(front.mutex);
  WriteToFiles(front.settings, level, battle, message);
  // Copied, because another thread may replace the functions once the lock is gone; a function
  // just cleared may thus still get a last call.
  const auto external = front.settings.s_loggerAction;
  // With the main log at Debug and the listener at Error, a Debug message passes the filter, and
  // this test then yields an empty function.
  const auto listener = level >= front.settings.listenerLevel ? front.settings.listener : nullptr;
  lock.unlock();  // The functions may log or change the settings.

  if (external) external(ExternalLine(message));
  if (listener) listener(level, message.text);
}

void SetLogFilePath(std::string_view logPath, int32_t logLevel) {
  // Replaces all three loggers, so a level from SetLogLevel is lost. Lines already queued keep
  // their old path.
  Configure([&](Settings& settings) { settings.loggers.emplace(logPath, kMainStem, logLevel); });
}

void SetMonoLogFilePath(std::string_view logPath, int32_t logLevel) {
  Configure([&](Settings& settings) { settings.loggers.emplace(logPath, kMonoStem, logLevel); });
}

void SetLogLevel(int32_t logLevel) {
  Configure([&](Settings& settings) {
    // Makes the loggers if needed, as the level is stored in them.
    Loggers& loggers = settings.GetLoggers();
    loggers.s_logger.SetLevel(logLevel);
    loggers.s_errorlogger.SetLevel(logLevel);
    loggers.s_battleLogger.SetLevel(logLevel);
  });
}

int32_t GetLogLevel() {
  Front& front = GetFront();
  const std::lock_guard lock(front.mutex);
  return front.settings.loggers ? front.settings.loggers->s_logger.GetLevel() : kStartLevel;
}

void SetNoSeparateLogFile() {
  Configure([](Settings& settings) { settings.s_noLogFile = true; });
}

void SetSeparateLogFile() {
  Configure([](Settings& settings) { settings.s_noLogFile = false; });
}

void SetNoBattleSeparateLogFile() {
  Configure([](Settings& settings) { settings.s_noBattleLogFile = true; });
}

void SetBattleSeparateLogFile() {
  Configure([](Settings& settings) { settings.s_noBattleLogFile = false; });
}

void SetExternalLogFunction(std::function<void(const std::string&)> function) {
  // Capturing by reference works because Configure runs the change before it returns.
  Configure([&](Settings& settings) { settings.s_loggerAction = std::move(function); });
}

std::string FormatLog(std::string_view format, std::span<const FormatArg> args) {
  return ExternalLine(Log::FormatLogMessage(format, args));
}

void SetListener(int32_t lowestLevel, Listener listener) {
  Configure([&](Settings& settings) {
    settings.listener = std::move(listener);
    settings.listenerLevel = lowestLevel;
  });
}

void Reset() {
  Configure([](Settings& settings) {
    Log::LogWriteThread::Instance().ForceClose();
    // Lines sent through the old loggers would be dropped by the closed writer; the next
    // GetLoggers makes new ones, whose constructors start it again.
    settings.loggers.reset();
    settings.s_noLogFile = false;
    settings.s_noBattleLogFile = false;
    settings.s_loggerAction = nullptr;
  });
}

}  // namespace Brask::TraceLog
