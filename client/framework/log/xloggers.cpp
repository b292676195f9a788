/*
 * Two sinks for log lines: one appends them to a file from its own thread, the other keeps them in
 * memory. In the file logger, Log queues a line under the mutex and wakes the writer, which takes
 * lines one by one and writes them outside the lock, so callers don't wait for the disk. mIsStop
 * is the shared end signal: Release or a failed write sets it, and from then on new lines are
 * dropped.
 */
#include "client/framework/log/xloggers.h"

#include "core/base/arith.h"

namespace Brask {
namespace {

constexpr int32_t kErrorLevel = ToInt(XLogType::Error);

// Goes through the logger's own Log, so its level filter and lock apply. With an empty stack, as
// the receivers pass, the line ends in a newline.
void LogEngineError(IXLogger& logger, const std::string& message, const std::string& stack, Engine::LogLevel level) {
  if (level != Engine::LogLevel::Error && level != Engine::LogLevel::Exception) return;
  logger.Log(Format("{0}\n{1}", message, stack), kErrorLevel);
}

}  // namespace

FileXLogger::FileXLogger(const std::string& logPath, const std::string& name, int32_t level, int32_t fileSizeMax)
    : FileSizeMax(fileSizeMax),
      mLogPath(logPath),
      mFrontPath(mLogPath / (name + "_front.log")),
      mBackPath(mLogPath / (name + "_back.log")),
      mLogLevel(level) {
  // Must precede the thread: from then on the writer thread alone uses mLogFileWriter, which is
  // why the stream has no lock.
  CheckFileSize();
  mWriteThread = std::thread(&FileXLogger::WriteLines, this);
}

void FileXLogger::Log(const std::string& line, int32_t level) {
  const std::lock_guard lock(mutex_);
  if (level < mLogLevel || line.empty() || mIsStop) return;
  mMsgQueue.push_back(line);
  wake_.notify_one();
}

void FileXLogger::Release() {
  DisableEngineLogReceiver();
  {
    const std::lock_guard lock(mutex_);
    mIsStop = true;
    wake_.notify_one();
  }
  // The destructor calls Release again, and joining a thread twice would throw.
  if (mWriteThread.joinable()) mWriteThread.join();
}

void FileXLogger::EnableEngineLogReceiver() {
  receiver_.emplace([this](Engine::LogLevel level, const std::string& text) { LogEngineMsgReceived(text, "", level); });
}

void FileXLogger::LogEngineMsgReceived(const std::string& message, const std::string& stack, Engine::LogLevel level) {
  LogEngineError(*this, message, stack, level);
}

std::optional<std::string> FileXLogger::TakeLine() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return mIsStop || !mMsgQueue.empty(); });
  // Tests the queue, not mIsStop, so lines queued before the stop still go out: with three
  // waiting, three more calls give a line and the fourth ends the writer.
  if (mMsgQueue.empty()) return std::nullopt;
  std::string line = std::move(mMsgQueue.front());
  mMsgQueue.pop_front();
  return line;
}

void FileXLogger::WriteLines() {
  try {
    // Makes a failed open or write throw, which leads to the catch below.
    mLogFileWriter.exceptions(std::ios::failbit | std::ios::badbit);
    mLogFileWriter.open(mFrontPath, std::ios::app);
    while (const auto line = TakeLine()) {
      // Flushed at once, so that the file is whole even when the application is killed.
      mLogFileWriter << *line << std::endl;
      CheckFileSize();
    }
  } catch (const std::exception&) {
    const std::lock_guard lock(mutex_);
    // The thread is about to end, so without this the queue would grow with nobody to empty it.
    mIsStop = true;
    mMsgQueue.clear();
  }
  mLogFileWriter = {};
}

void FileXLogger::CheckFileSize() {
  std::filesystem::create_directories(mLogPath);
  // A file of exactly the limit stays; one byte more and it is renamed.
  if (!std::filesystem::exists(mFrontPath) || std::cmp_less_equal(std::filesystem::file_size(mFrontPath), FileSizeMax))
    return;
  // Replaces an earlier back file, so at most two files exist per name.
  std::filesystem::rename(mFrontPath, mBackPath);
  // The constructor's call ends here. Later the open stream would follow the renamed file, so it
  // has to be reopened to begin a new front file.
  if (!mLogFileWriter.is_open()) return;
  mLogFileWriter.close();
  mLogFileWriter.open(mFrontPath, std::ios::app);
}

void ConsoleXLogger::Log(const std::string& line, int32_t level) {
  const std::lock_guard lock(mutex_);
  if (level >= mLogLevel) _items.push_back(line);
}

void ConsoleXLogger::Release() {
  const std::lock_guard lock(mutex_);
  _items.clear();
}

int32_t ConsoleXLogger::GetLogCount() const {
  const std::lock_guard lock(mutex_);
  return Count(_items);
}

std::vector<std::string> ConsoleXLogger::GetTraceByRex(const std::string& text) const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> matches;
  for (const std::string& line : _items) {
    // An empty text is found in every line, which is how GetTraces gets them all.
    if (line.find(text) != line.npos) matches.push_back(line);
  }
  return matches;
}

void ConsoleXLogger::EnableEngineLogReceiver() {
  receiver_.emplace([this](Engine::LogLevel level, const std::string& text) {
    if (mLogLevel == kErrorLevel) LogEngineError(*this, text, "", level);
  });
}

}  // namespace Brask
