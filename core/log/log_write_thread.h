// The background thread that writes the log, so that no caller ever touches a file.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <queue>
#include <string>
#include <thread>

#include "core/log/log_files.h"

namespace Brask::Log {

// Writes lines in the order in which they were queued. It is closed, and so drained, when the process exits.
class LogWriteThread {
 public:
  static LogWriteThread& Instance();

  void Start();
  // Drops the line while the writer is closed.
  void WriteLog(std::string filePathName, std::string line, bool shiftFile);
  // Ends the thread, writes what is still queued and closes the files. A later Start opens the writer again.
  void ForceClose();

 private:
  LogWriteThread() = default;

  void WorkThreadFun();
  int32_t WriteAllLogInQueue();
  std::optional<LogWriteRecord> TakeOldest();

  std::mutex m_lifecycle;  // Orders Start and ForceClose.
  std::thread m_writeThread;
  std::atomic<bool> m_isClosed = true;

  std::mutex locker;  // Guards the queue; never held while writing.
  std::queue<LogWriteRecord> m_logQueue;

  LogFiles m_files;  // The thread's own while it runs.
};

}  // namespace Brask::Log
