#include "client/framework/log/xlog.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <array>

#include "core/containers/list.h"
#include "core/time/date_time.h"
#include "core/time/time_util.h"
#include "platform/system/log.h"

namespace Brask {
namespace {

const char* TagOf(XLogType type) {
  switch (type) {
    case XLogType::Debug: return "[D]";
    case XLogType::Release: return "[R]";
    case XLogType::Warning: return "[W]";
    case XLogType::Error: return "[E]";
  }
  return "";
}

// "MM-dd HH:mm:ss.fff"
std::string TimeStamp() {
  const std::string dateAndTime = DateTime::FromUnixMs(TimeUtil::GetNowSysMs()).ToString();
  return dateAndTime.substr(dateAndTime.find('-') + 1);
}

void WriteToEngine(XLogType type, const std::string& line, const std::string& message) {
  switch (type) {
    case XLogType::Debug:
    case XLogType::Release: return Engine::LogInfo(line);
    case XLogType::Warning: return Engine::LogWarning(message);
    case XLogType::Error: return Engine::LogError(message);
  }
}

std::string CallStack() {
  std::array<void*, 64> frames;
  const int count = backtrace(frames.data(), frames.size());
  std::string text = "\nError Callback:\n";
  for (int i = 0; i < count; ++i) text += XLog::StackFrameToString(frames[i]) + "\n";
  return text;
}

}  // namespace

XLog& XLog::Instance() {
  static XLog hub;
  return hub;
}

void XLog::Log(XLogType type, const std::string& message) {
  std::string line = TagOf(type) + TimeStamp() + ":" + message;
  // Outside the lock: the engine's receivers may log here in turn, under the engine's own lock.
  if (sOutputEngine) WriteToEngine(type, line, message);
  if (type == XLogType::Error) line += CallStack();

  const std::lock_guard lock(mutex_);
  mLogQueue.push_back(line);
  while (!mLogQueue.empty() && Count(mLogQueue) > sMsgCount) mLogQueue.pop_front();
  for (const Shared<IXLogger>& logger : std::vector(mLoggerList)) logger->Log(line, static_cast<int32_t>(type));
}

void XLog::AddLogger(Shared<IXLogger> logger) {
  const std::lock_guard lock(mutex_);
  if (logger) mLoggerList.push_back(std::move(logger));
}

void XLog::RemoveLogger(const Shared<IXLogger>& logger) {
  const std::lock_guard lock(mutex_);
  Remove(mLoggerList, logger);
}

void XLog::ReleaseAllLogger() {
  std::unique_lock lock(mutex_);
  const auto loggers = std::exchange(mLoggerList, {});
  lock.unlock();
  for (const Shared<IXLogger>& logger : loggers) logger->Release();
}

std::string XLog::ToString() const {
  const std::lock_guard lock(mutex_);
  std::string text;
  for (const std::string& line : mLogQueue) text += line;
  return text;
}

void XLog::Reset() {
  ReleaseAllLogger();
  const std::lock_guard lock(mutex_);
  mLogQueue.clear();
  sMsgCount = kDefaultMsgCount;
  sOutputEngine = true;
}

std::string XLog::StackFrameToString(void* frame) {
  Dl_info info{};
  if (!dladdr(frame, &info)) return Format("0x{0:x}", reinterpret_cast<uintptr_t>(frame));
  const auto offset = static_cast<char*>(frame) - static_cast<char*>(info.dli_fbase);
  return Format("{0} (at {1}+0x{2:x})", info.dli_sname ? info.dli_sname : "?", info.dli_fname, offset);
}

}  // namespace Brask
