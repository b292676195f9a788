/*
 * Acts as the hub for log messages: Log stamps a message, mirrors it to the engine's log, keeps it
 * in a bounded queue and passes it to the registered loggers. The lock guards the queue and the
 * logger list. Errors also get a call stack, for which the helpers reduce demangled C++ signatures
 * to a short "Type.Method(parameters)" form.
 */
#include "client/framework/log/xlog.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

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
  // Cuts the year off at the first dash.
  return dateAndTime.substr(dateAndTime.find('-') + 1);
}

void WriteToEngine(XLogType type, const std::string& line, const std::string& message) {
  switch (type) {
    case XLogType::Debug:
    case XLogType::Release: return Engine::LogInfo(line);
    // Warnings and errors reach the engine without tag and time; only the two info kinds carry
    // them.
    case XLogType::Warning: return Engine::LogWarning(message);
    case XLogType::Error: return Engine::LogError(message);
  }
}

// The parenthesis that the one at `close` ends, or npos.
size_t OpeningOf(std::string_view text, size_t close) {
  int32_t depth = 0;
  // Walks backwards, counting nested pairs. In "Run(void (*)(int))" the count goes 1, 2, 1, 2, 1
  // and reaches 0 at the parenthesis after "Run".
  for (size_t i = close + 1; i-- > 0;) {
    if (text[i] == ')') ++depth;
    if (text[i] == '(' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// The last place of `separator` outside template arguments and parentheses, or npos.
size_t LastOutside(std::string_view text, std::string_view separator) {
  int32_t depth = 0;
  size_t found = std::string_view::npos;
  // Tracks nesting so that "A<B::C>::Run" yields the "::" before "Run" and not the one inside the
  // brackets.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && text.substr(i, separator.size()) == separator) found = i;
  }
  return found;
}

// The demangler marks some names with the library's version, as in "Name[abi:cxx11]", which is no part of the name.
std::string WithoutAbiTags(std::string_view signature) {
  std::string text;
  size_t at = 0;
  for (size_t tag = signature.find("[abi:"); tag != std::string_view::npos; tag = signature.find("[abi:", at)) {
    const size_t end = signature.find(']', tag);
    // An unclosed tag ends the search, and the rest is copied unchanged below.
    if (end == std::string_view::npos) break;
    text += signature.substr(at, tag - at);
    at = end + 1;
  }
  text += signature.substr(at);
  return text;
}

std::string CallStack() {
  std::array<void*, 64> frames;
  // Captures at most 64 frames from the innermost outwards, the logging code's own among them;
  // deeper callers are cut off.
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
  // Added after the engine has had its copy, so only the queue and the loggers see the stack. It
  // is also built before the lock is taken, which keeps that slow work from holding up other
  // threads.
  if (type == XLogType::Error) line += CallStack();

  const std::lock_guard lock(mutex_);
  // Trimming follows the insertion: with a limit of 2 and lines a and b queued, adding c drops a.
  // The emptiness test ends the loop even for a negative limit.
  mLogQueue.push_back(line);
  while (!mLogQueue.empty() && Count(mLogQueue) > sMsgCount) mLogQueue.pop_front();
  // Iterates over a copy, so a change to the list during a logger's call cannot invalidate the
  // loop.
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
  // Takes the whole list out under the lock and releases the loggers after unlocking, so a Release
  // that calls back into the hub does not meet a held lock.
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
  // Comes before the lock below, since it takes the same one itself.
  ReleaseAllLogger();
  const std::lock_guard lock(mutex_);
  mLogQueue.clear();
  sMsgCount = kDefaultMsgCount;
  sOutputEngine = true;
}

std::string XLog::StackFrameToString(void* frame) {
  Dl_info info{};
  if (!dladdr(frame, &info) || !info.dli_sname) {
    // A frame without a known symbol shows its bare address, as in ".0x7f12()".
    return FormatStackFrame(Format("0x{0:x}", reinterpret_cast<uintptr_t>(frame)));
  }
  // The demangler allocates with malloc, hence std::free. It returns null for a name that is not
  // mangled, such as a C function's, which is then shown as it stands.
  const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, nullptr),
                                                        std::free);
  return FormatStackFrame(readable ? readable.get() : info.dli_sname);
}

// For example, "void N::A<N::B>::Run<int>(int)" gives parameters "int", loses "void", and splits
// at the last outer "::" into "N::A<N::B>.Run<int>(int)".
std::string XLog::FormatStackFrame(std::string_view signature, std::string_view file, int32_t line) {
  // The views below point into this string, so it has to live until the result is formatted.
  const std::string plain = WithoutAbiTags(signature);
  std::string_view name = plain;
  std::string_view parameters;
  // Cutting at the parameter list first also drops a trailing " const", whose space would
  // otherwise be taken for the one after a return type.
  if (const auto close = name.rfind(')'); close != std::string_view::npos) {
    if (const auto open = OpeningOf(name, close); open != std::string_view::npos) {
      parameters = name.substr(open + 1, close - open - 1);
      name = name.substr(0, open);
    }
  }
  // A template function's signature begins with its return type.
  if (const auto space = LastOutside(name, " "); space != std::string_view::npos) name.remove_prefix(space + 1);
  std::string_view type;
  if (const auto scope = LastOutside(name, "::"); scope != std::string_view::npos) {
    type = name.substr(0, scope);
    name.remove_prefix(scope + 2);
  }
  return Format("{0}.{1}({2}) (at {3}:{4})", type, name, parameters, file, line);
}

}  // namespace Brask
