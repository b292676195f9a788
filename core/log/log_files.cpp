/*
 * Appends log lines to files and keeps one writer per path in m_fileCache between calls. A record
 * has its file opened on demand and perhaps rotated, then is written and flushed. A separate tick
 * closes the writers periodically and drops idle entries, so both calls need times from the same
 * clock.
 */
#include "core/log/log_files.h"

#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>

namespace Brask::Log {
namespace {

constexpr int64_t kForgetAfterIdleSeconds = 59;

// Written lines count in UTF-16 units, so a file of other than ASCII text is rotated somewhat past the size limit.
int64_t Utf16Length(std::string_view utf8) {
  int64_t length = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<uint8_t>(c);
    const bool continuation = (byte & 0xC0) == 0x80;
    const bool needsSurrogatePair = byte >= 0xF0;
    if (!continuation) length += needsSurrogatePair ? 2 : 1;
  }
  return length;
}

// Age 0 is the live file.
std::string NameAtAge(const std::string& path, int32_t age) {
  if (age == 0) return path;
  return path + (age < 10 ? ".0" : ".") + std::to_string(age);
}

void AgeFiles(const std::string& path, int32_t keptCount) {
  std::error_code error;
  // Goes from the oldest down, so that a name is vacated before it is needed: with 2 kept, .01
  // replaces .02, then the live file becomes .01. Stopping at an error keeps a file that could not
  // be moved from being overwritten.
  for (int32_t age = keptCount; age >= 1 && !error; --age) {
    const std::string source = NameAtAge(path, age - 1);
    if (std::filesystem::exists(source, error)) std::filesystem::rename(source, NameAtAge(path, age), error);
  }
}

}  // namespace

void LogFiles::WriteLogRecord(const LogWriteRecord& record, int64_t now) {
  const auto [entry, isNew] = m_fileCache.try_emplace(record.FilePathName);
  LogFileCache& file = entry->second;
  if (isNew) {
    file.FilePathName = record.FilePathName;
    file.LastCloseTime = now;
  }

  OpenFile(file);
  if (record.ShiftFile) ShiftFile(file);
  if (!file.Writer.is_open()) return;

  file.Writer << record.LogMessage << std::flush;
  file.Writer.clear();  // A full disk may have room for the next line.
  file.FileLength += Utf16Length(record.LogMessage);
  file.LastWriteTime = now;
}

void LogFiles::TickCloseTimeoutFile(int64_t now) {
  if (now - m_lastCheckTimeoutTime < 1) return;
  m_lastCheckTimeoutTime = now;

  for (auto entry = m_fileCache.begin(); entry != m_fileCache.end();) {
    LogFileCache& file = entry->second;
    const bool due = now - file.LastCloseTime >= LogDefaultParam::CloseTimeLogFileTime;
    if (due) {
      file.Writer.close();
      file.LastCloseTime = now;
    }
    // Idleness is tested when a close is due: with a tick every second, a file first used at 0 and
    // last written at 10 is closed at 30 and 60, and forgotten at 90.
    const bool forget = due && now - file.LastWriteTime > kForgetAfterIdleSeconds;
    entry = forget ? m_fileCache.erase(entry) : std::next(entry);
  }
}

void LogFiles::OpenFile(LogFileCache& file) {
  if (file.OpenFailed || file.Writer.is_open()) return;
  file.Writer.open(file.FilePathName, std::ios::app | std::ios::binary);
  file.OpenFailed = !file.Writer.is_open();

  std::error_code error;
  // The file may hold earlier lines, so counting resumes from its size on disk, in bytes.
  const auto size = std::filesystem::file_size(file.FilePathName, error);
  file.FileLength = error ? 0 : static_cast<int64_t>(size);
}

void LogFiles::ShiftFile(LogFileCache& file) const {
  if (!file.Writer.is_open() || m_rotation.fileSize == 0 || file.FileLength <= m_rotation.fileSize) return;
  // OpenFile does nothing while the writer is open, so closing comes first; the reopening then
  // starts a new live file.
  file.Writer.close();
  AgeFiles(file.FilePathName, m_rotation.fileCount);
  OpenFile(file);
}

}  // namespace Brask::Log
