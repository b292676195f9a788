// The files behind the log: opened on demand, rotated by size and closed from time to time.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

namespace Brask::Log {

namespace LogDefaultParam {
inline constexpr int64_t ShiftFileSize = 50 * 1024 * 1024;
inline constexpr int32_t ShiftFileCount = 2;
inline constexpr int64_t CloseTimeLogFileTime = 30;  // Seconds from one close of a file to the next.
}  // namespace LogDefaultParam

// One queued write.
struct LogWriteRecord {
  std::string FilePathName;
  std::string LogMessage;  // The complete line.
  bool ShiftFile = true;
};

// When a file is rotated, and how many older ones are kept.
struct LogRotation {
  int64_t fileSize = LogDefaultParam::ShiftFileSize;  // 0 turns rotation off.
  int32_t fileCount = LogDefaultParam::ShiftFileCount;
};

// The files that one thread writes. Times are in seconds. A line that cannot be written is dropped.
class LogFiles {
 public:
  explicit LogFiles(LogRotation rotation = {}) : m_rotation(rotation) {}

  void WriteLogRecord(const LogWriteRecord& record, int64_t now);
  // Closes even a busy file, so that one that was moved or deleted from outside is started anew.
  void TickCloseTimeoutFile(int64_t now);
  void CloseAllFile() { m_fileCache.clear(); }

  size_t KnownFileCount() const { return m_fileCache.size(); }

 private:
  struct LogFileCache {
    bool OpenFailed = false;  // Not tried again until the file has been forgotten.
    std::string FilePathName;
    int64_t FileLength = 0;
    int64_t LastWriteTime = 0;
    int64_t LastCloseTime = 0;
    std::ofstream Writer;
  };

  static void OpenFile(LogFileCache& file);
  void ShiftFile(LogFileCache& file) const;

  LogRotation m_rotation;
  std::map<std::string, LogFileCache> m_fileCache;
  int64_t m_lastCheckTimeoutTime = 0;
};

}  // namespace Brask::Log
