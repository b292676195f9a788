// The two kinds of logger behind the client's log.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "client/framework/log/xlog.h"
#include "platform/system/log.h"

namespace Brask {

// Writes "<name>_front.log" from a thread of its own, and renames it to "<name>_back.log" once it is over the limit.
// After a failure to write, and after Release, it drops every line.
class FileXLogger : public IXLogger {
 public:
  static constexpr int32_t kFileSizeMax = 10 * 1024 * 1024;

  FileXLogger(const std::string& logPath, const std::string& name, int32_t level, int32_t fileSizeMax = kFileSizeMax);
  ~FileXLogger() override { FileXLogger::Release(); }

  void Log(const std::string& line, int32_t level) override;
  // Returns once the lines queued so far are in the file.
  void Release() override;

  void EnableEngineLogReceiver();
  void DisableEngineLogReceiver() { receiver_.reset(); }
  // Takes the engine's errors and exceptions alone.
  void LogEngineMsgReceived(const std::string& message, const std::string& stack, Engine::LogLevel level);

 private:
  std::optional<std::string> TakeLine();
  void WriteLines();
  void CheckFileSize();

  const int32_t FileSizeMax;
  const std::filesystem::path mLogPath;
  const std::filesystem::path mFrontPath;
  const std::filesystem::path mBackPath;
  const int32_t mLogLevel;
  std::ofstream mLogFileWriter;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> mMsgQueue;
  bool mIsStop = false;

  std::thread mWriteThread;
  std::optional<Engine::LogReceiver> receiver_;
};

// Keeps the lines in memory for the scripts to show.
class ConsoleXLogger : public IXLogger {
 public:
  explicit ConsoleXLogger(int32_t level) : mLogLevel(level) {}

  void Log(const std::string& line, int32_t level) override;
  void Release() override;

  int32_t GetLogCount() const;
  std::vector<std::string> GetTraces() const { return GetTraceByRex(""); }
  // The lines that contain the text as it stands; it is no pattern.
  std::vector<std::string> GetTraceByRex(const std::string& text) const;

  // The engine's errors and exceptions are kept only by a logger of exactly the error level.
  void EnableEngineLogReceiver();
  void DisableEngineLogReceiver() { receiver_.reset(); }

 private:
  const int32_t mLogLevel;
  mutable std::mutex mutex_;
  std::vector<std::string> _items;
  std::optional<Engine::LogReceiver> receiver_;
};

}  // namespace Brask
