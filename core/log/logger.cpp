/*
 * Turns messages into stamped lines and queues them, each with its target path, on the shared
 * writer thread. Logger keeps one path and stamps lines with the time, or with a frame in
 * WriteLogNoTime, while BattleLogger derives a path for each call and stamps the frame. Both
 * constructors start the writer, which drops lines while it is closed.
 */
#include "core/log/logger.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/log/log_write_thread.h"

namespace Brask::Log {
namespace {

// A folder that cannot be made only means that its lines are dropped.
void TryCreateFolder(std::string_view path) {
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
}

// Stamp "7" and text "hit" give "[7]", the level's text, then "|hit" and a newline; text that
// already ends in a newline gets no second one.
std::string Line(const std::string& stamp, int32_t level, std::string_view text) {
  std::string line = "[" + stamp + "]";
  line.append(LogLevel::LevelToString(level)).append("|").append(text);
  if (!line.ends_with('\n')) line += '\n';
  return line;
}

void WriteFormatFailure(const std::string& file, bool shiftFile, int32_t level, const LogMessage& message) {
  // Each report entry becomes its own line, stamped with the time even in a battle file whose
  // other lines carry the frame.
  for (const std::string& text : message.failureReport) {
    LogWriteThread::Instance().WriteLog(file, Line(TimeStamp(), level, text), shiftFile);
  }
}

}  // namespace

Logger::Logger(std::string_view logPath, std::string_view logFileName, int32_t logLevel) : m_logLevel(logLevel) {
  SetPathName(logPath, logFileName);
  LogWriteThread::Instance().Start();
}

void Logger::SetPathName(std::string_view logPath, std::string_view logFileName) {
  // Set before SetFileName, which joins it into the full path.
  m_LogPath = logPath;
  SetFileName(logFileName);
  TryCreateFolder(m_LogPath);
}

void Logger::SetFileName(std::string_view logFileName) {
  m_LogFileName = logFileName;
  m_filePathName = m_LogPath + "/" + m_LogFileName;
}

void Logger::LogByLevel(int32_t level, const LogMessage& message) const {
  // The template overload tests the level before formatting; this test covers callers that pass a
  // finished message.
  if (level < m_logLevel) return;
  if (message.Failed()) {
    WriteFormatFailure(m_filePathName, m_shiftFile, level, message);
    return;
  }
  WriteLog(level, message.text);
}

void Logger::LogByLevelNoFormat(int32_t level, std::string_view message) const {
  if (level >= m_logLevel) WriteLog(level, message);
}

void Logger::WriteLog(int32_t level, std::string_view text) const {
  LogWriteThread::Instance().WriteLog(m_filePathName, Line(TimeStamp(), level, text), m_shiftFile);
}

void Logger::WriteLogNoTime(int32_t level, int32_t frame, std::string_view text) const {
  LogWriteThread::Instance().WriteLog(m_filePathName, Line(std::to_string(frame), level, text), m_shiftFile);
}

BattleLogger::BattleLogger(std::string_view path, std::string_view filename, int32_t logLevel, FilePer filePer)
    : m_logLevel(logLevel), m_logPath(path), m_logFileName(filename), m_filePer(filePer) {
  TryCreateFolder(m_logPath);
  LogWriteThread::Instance().Start();
}

void BattleLogger::LogByLevel(int64_t uid, uint64_t battleId, int32_t frame, int32_t level,
                              const LogMessage& message) const {
  if (level < m_logLevel) return;
  constexpr bool kShiftFile = true;
  std::string file = FilePathName(uid, battleId);
  if (message.Failed()) {
    WriteFormatFailure(file, kShiftFile, level, message);
    return;
  }
  LogWriteThread::Instance().WriteLog(std::move(file), Line(std::to_string(frame), level, message.text), kShiftFile);
}

std::string BattleLogger::FilePathName(int64_t uid, uint64_t battleId) const {
  // With path "logs" and stem "ai", battle 42 gives "logs/ai_bt_42.log" and user 7 gives
  // "logs/ai_uid_7.log".
  const std::string key =
      m_filePer == FilePer::Battle ? "_bt_" + std::to_string(battleId) : "_uid_" + std::to_string(uid);
  return m_logPath + "/" + m_logFileName + key + ".log";
}

}  // namespace Brask::Log
