/*
 * Composes reports, percent-encodes them and sends each as an HTTP request whose address carries
 * the whole content. Both report functions end in Send, which starts a thread and keeps its future
 * in the shared state. The address and user id set here are also passed on to the Java handler.
 */
#include "client/framework/log/crash_helper.h"

#include <future>
#include <list>

#include "client/framework/client_settings.h"
#include "core/base/format.h"
#include "platform/net/http.h"
#include "platform/phone/java_bridge.h"
#include "platform/system/log.h"

namespace Brask::CrashHelper {
namespace {

using namespace std::chrono_literals;

struct Reports {
  std::optional<std::string> _serverUrl;
  int32_t _userId = 0;
  std::string _serverIP;
  std::string _errorContent;
  std::list<std::future<void>> underWay;  // Destroying one waits for its thread.
};

Reports& State() { return Engine::State<Reports>(); }

Engine::JavaRef JavaHandler() { return Engine::Java().Class(JAVA_NAME)->CallFor<Engine::JavaRef>("getInstance"); }

// A prefix that has been set wins even when it is empty, which stops sending; only an unset one
// falls back to the report host.
std::string ServerUrl() {
  const std::string& host = ClientSettings::Current().reportHost;
  return State()._serverUrl.value_or(host.empty() ? "" : "http://" + host + ":36000/api/uploadclienterror?content=");
}

void ConnectUrl(const std::string& url) {
  // The time-out also limits how long destroying the pending futures can block.
  Engine::HttpRequest request({.url = url, .timeout = 5000ms});
  request.SendAndWait();
  if (request.failed()) Engine::LogError("ConnectUrl:" + request.error());
}

void Send(std::string content) {
  Reports& reports = State();
  reports._errorContent = std::move(content);
  const std::string prefix = ServerUrl();
  if (prefix.empty()) return;
  // Polls without waiting and drops finished reports, so the list does not grow with each one
  // sent.
  reports.underWay.remove_if([](const auto& report) { return report.wait_for(0s) == std::future_status::ready; });
  // The future has to be stored: a discarded one from std::async would wait in its destructor and
  // block the caller. The thread works on its own copy of the address.
  reports.underWay.push_back(std::async(std::launch::async, ConnectUrl, prefix + UrlEncode(reports._errorContent)));
}

}  // namespace

void SetServerUrl(const std::string& prefix) {
  State()._serverUrl = prefix;
  JavaHandler()->Call("setServerUrl", {prefix});
}

void GetServerUrlByJava() { State()._serverUrl = JavaHandler()->CallFor<std::string>("getServerUrl"); }

void SetUserId(int32_t userId) {
  State()._userId = userId;
  JavaHandler()->Call("setUserId", {userId});
}

void SetServerIP(const std::string& address) { State()._serverIP = address; }

void ReportError(const std::string& error) {
  Send(Format("UID:{0}\nIP:{1}\nLuaException:\n{2}", State()._userId, State()._serverIP, error));
}

void ReportGameStart(const std::string& device) { Send("101AppStartReport|" + device); }

std::string UrlEncode(std::string_view text) {
  std::string encoded;
  // Going through uint8_t keeps bytes above 127 positive, hence two digits each: "A" gives %41, a
  // line feed %0A.
  for (const uint8_t byte : text) encoded += Format("%{0:X2}", byte);
  return encoded;
}

}  // namespace Brask::CrashHelper
