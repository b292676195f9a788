// The engine's log. Any thread may write to it, also while no engine runs.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace Brask::Engine {

enum class LogLevel { Info, Warning, Error, Exception };

void Log(LogLevel level, const std::string& text);
inline void LogInfo(const std::string& text) { Log(LogLevel::Info, text); }
inline void LogWarning(const std::string& text) { Log(LogLevel::Warning, text); }
inline void LogError(const std::string& text) { Log(LogLevel::Error, text); }
inline void LogException(const std::exception& error) { Log(LogLevel::Exception, error.what()); }

// Gets every line for as long as it lives, on the writer's thread, one at a time. What a receiver itself logs reaches
// only the other receivers.
class LogReceiver {
 public:
  using Callback = std::function<void(LogLevel level, const std::string& text)>;

  explicit LogReceiver(Callback callback);
  LogReceiver(const LogReceiver&) = delete;
  ~LogReceiver();

 private:
  friend void Log(LogLevel level, const std::string& text);

  Callback callback_;
  bool busy_ = false;
};

}  // namespace Brask::Engine
