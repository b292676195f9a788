/*
 * Moves log lines from the threads that log to one background thread that writes them. WriteLog
 * queues a record, and WorkThreadFun empties the queue through WriteAllLogInQueue until ForceClose
 * raises the closed flag. ForceClose then joins the thread and writes the remainder itself.
 */
#include "core/log/log_write_thread.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <utility>

#include "core/time/time_util.h"

namespace Brask::Log {
namespace {

constexpr std::chrono::milliseconds kIdleSleep{10};

}  // namespace

LogWriteThread& LogWriteThread::Instance() {
  // Closed at exit but never destroyed, so that destructors of statics may still log.
  static LogWriteThread* const instance = [] {
    std::atexit([] { Instance().ForceClose(); });
    return new LogWriteThread;
  }();
  return *instance;
}

void LogWriteThread::Start() {
  const std::lock_guard lock(m_lifecycle);
  // Cleared before the thread starts, or its loop could end at once.
  m_isClosed = false;
  if (!m_writeThread.joinable()) m_writeThread = std::thread(&LogWriteThread::WorkThreadFun, this);
}

void LogWriteThread::WriteLog(std::string filePathName, std::string line, bool shiftFile) {
  const std::lock_guard lock(locker);
  // Testing the flag under the queue's lock means that a line admitted just before closing is
  // queued before the last drain finds the queue empty.
  if (!m_isClosed) m_logQueue.push({std::move(filePathName), std::move(line), shiftFile});
}

void LogWriteThread::ForceClose() {
  const std::lock_guard lock(m_lifecycle);
  m_isClosed = true;
  if (!m_writeThread.joinable()) return;
  m_writeThread.join();
  // Must follow the join, since m_files has no lock here.
  WriteAllLogInQueue();
  m_files.CloseAllFile();
}

void LogWriteThread::WorkThreadFun() {
  while (!m_isClosed) {
    try {
      // Sleeps only after a pass that found nothing.
      if (WriteAllLogInQueue() == 0) std::this_thread::sleep_for(kIdleSleep);
      m_files.TickCloseTimeoutFile(TimeUtil::GetNowSysSecond());
    } catch (const std::exception&) {
      // There is nowhere left to report it; the next line may fare better.
    }
  }
}

int32_t LogWriteThread::WriteAllLogInQueue() {
  int32_t count = 0;
  while (const auto record = TakeOldest()) {
    m_files.WriteLogRecord(*record, TimeUtil::GetNowSysSecond());
    ++count;
  }
  return count;
}

std::optional<LogWriteRecord> LogWriteThread::TakeOldest() {
  const std::lock_guard lock(locker);
  if (m_logQueue.empty()) return std::nullopt;
  LogWriteRecord record = std::move(m_logQueue.front());
  m_logQueue.pop();
  return record;
}

}  // namespace Brask::Log
