// The network layer's way into the client log. The battle has a TraceLog of its own.
#pragma once

#include <exception>
#include <string_view>

#include "client/framework/log/xlog.h"

namespace Brask::NetWork::TraceLog {

void Trace(std::string_view format, const auto&... args) { XLog::LogDebug(format, args...); }
void Debug(std::string_view format, const auto&... args) { XLog::LogDebug(format, args...); }
void Write(std::string_view format, const auto&... args) { XLog::LogDebug(format, args...); }
void Error(std::string_view format, const auto&... args) { XLog::LogError(format, args...); }
void WriteError(std::string_view format, const auto&... args) { XLog::LogError(format, args...); }
inline void Exception(const std::exception& error) { XLog::LogError(error.what()); }

}  // namespace Brask::NetWork::TraceLog
