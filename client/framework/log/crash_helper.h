// Sends error and start reports to the maker's endpoint, each from a thread of its own. Nothing is retried.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Brask::CrashHelper {

inline constexpr const char* JAVA_NAME = "com.morvane.tallowick.th.CrashHandler";

// The address that a report's encoded content is appended to; it may be https. Until one is set, it is made from the
// report host of the client's settings, and without that nothing is sent.
void SetServerUrl(const std::string& prefix);
void GetServerUrlByJava();
void SetUserId(int32_t userId);
void SetServerIP(const std::string& address);

void ReportError(const std::string& error);
void ReportGameStart(const std::string& device);

// Every byte as %XX, letters and digits included.
std::string UrlEncode(std::string_view text);

}  // namespace Brask::CrashHelper
