// Loggers turn messages into the lines of a file and hand those to the writer thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/log/log_level.h"
#include "core/log/log_message.h"

namespace Brask::Log {

// One log file with a level. Making one starts the writer thread.
class Logger {
 public:
  Logger(std::string_view logPath, std::string_view logFileName, int32_t logLevel);

  // Creates the folder if it can.
  void SetPathName(std::string_view logPath, std::string_view logFileName);
  void SetFileName(std::string_view logFileName);
  const std::string& GetFileName() const { return m_LogFileName; }
  int32_t GetLevel() const { return m_logLevel; }
  void SetLevel(int32_t logLevel) { m_logLevel = logLevel; }
  // This logger's file is never rotated.
  void CloseShift() { m_shiftFile = false; }

  void LogByLevel(int32_t level, const LogMessage& message) const;
  template <class... Args>
  void LogByLevel(int32_t level, std::string_view format, const Args&... args) const {
    if (level >= m_logLevel) LogByLevel(level, MakeLogMessage(format, args...));
  }
  template <class... Args>
  void LogTraceDetail(std::string_view format, const Args&... args) const {
    LogByLevel(LogLevel::TraceDetail, format, args...);
  }
  template <class... Args>
  void LogTrace(std::string_view format, const Args&... args) const {
    LogByLevel(LogLevel::Trace, format, args...);
  }
  template <class... Args>
  void LogDebug(std::string_view format, const Args&... args) const {
    LogByLevel(LogLevel::Debug, format, args...);
  }
  template <class... Args>
  void LogError(std::string_view format, const Args&... args) const {
    LogByLevel(LogLevel::Error, format, args...);
  }
  template <class... Args>
  void LogFatal(std::string_view format, const Args&... args) const {
    LogByLevel(LogLevel::Fatal, format, args...);
  }
  void LogByLevelNoFormat(int32_t level, std::string_view message) const;
  void LogDebugNoFormat(std::string_view message) const { LogByLevelNoFormat(LogLevel::Debug, message); }

  // "[time]D|text" and "[frame]D|text", whatever the logger's level.
  void WriteLog(int32_t level, std::string_view text) const;
  void WriteLogNoTime(int32_t level, int32_t frame, std::string_view text) const;

 private:
  std::string m_filePathName;
  std::string m_LogPath;
  std::string m_LogFileName;
  int32_t m_logLevel;
  bool m_shiftFile = true;
};

// One file for each battle (or user), with the logic frame in place of the time. The file name is derived for each
// line, so nothing is kept of a finished battle.
class BattleLogger {
 public:
  enum class FilePer { Battle, User };

  BattleLogger(std::string_view path, std::string_view filename, int32_t logLevel, FilePer filePer = FilePer::Battle);

  int32_t GetLogLevel() const { return m_logLevel; }
  void SetLevel(int32_t logLevel) { m_logLevel = logLevel; }

  void LogByLevel(int64_t uid, uint64_t battleId, int32_t frame, int32_t level, const LogMessage& message) const;
  template <class... Args>
  void LogByLevel(int64_t uid, uint64_t battleId, int32_t frame, int32_t level, std::string_view format,
                  const Args&... args) const {
    if (level >= m_logLevel) LogByLevel(uid, battleId, frame, level, MakeLogMessage(format, args...));
  }
  template <class... Args>
  void LogTraceDetail(int64_t uid, uint64_t battleId, int32_t frame, std::string_view format,
                      const Args&... args) const {
    LogByLevel(uid, battleId, frame, LogLevel::TraceDetail, format, args...);
  }
  template <class... Args>
  void LogTrace(int64_t uid, uint64_t battleId, int32_t frame, std::string_view format, const Args&... args) const {
    LogByLevel(uid, battleId, frame, LogLevel::Trace, format, args...);
  }
  template <class... Args>
  void LogDebug(int64_t uid, uint64_t battleId, int32_t frame, std::string_view format, const Args&... args) const {
    LogByLevel(uid, battleId, frame, LogLevel::Debug, format, args...);
  }
  template <class... Args>
  void LogError(int64_t uid, uint64_t battleId, int32_t frame, std::string_view format, const Args&... args) const {
    LogByLevel(uid, battleId, frame, LogLevel::Error, format, args...);
  }
  template <class... Args>
  void LogFatal(int64_t uid, uint64_t battleId, int32_t frame, std::string_view format, const Args&... args) const {
    LogByLevel(uid, battleId, frame, LogLevel::Fatal, format, args...);
  }

 private:
  std::string FilePathName(int64_t uid, uint64_t battleId) const;

  int32_t m_logLevel;
  std::string m_logPath;
  std::string m_logFileName;  // The stem of the file names.
  FilePer m_filePer;
};

}  // namespace Brask::Log
