// The HTTP client. Only http and https are spoken, also after redirects, and certificates are verified.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brask::Engine {

enum class HttpMethod { Get, Head, Post };

struct BodyFile {
  std::string path;
  bool append = false;
};

struct HttpOptions {
  std::string url;
  HttpMethod method = HttpMethod::Get;
  std::map<std::string, std::string> headers;
  std::vector<std::pair<std::string, std::string>> form;  // The fields of a POST.
  std::chrono::milliseconds timeout{0};                   // Of the whole transfer; 0 is none.
  // Sends the body to a file and not to memory. Asked once, with the status, and never for an error status.
  std::function<BodyFile(int32_t status)> bodyFile;
};

inline constexpr int32_t kHttpPartialContent = 206;

// Destroying it aborts the transfer.
class HttpRequest {
 public:
  explicit HttpRequest(HttpOptions options);
  HttpRequest(const HttpRequest&) = delete;
  ~HttpRequest();

  // The transfer advances in the engine's frames.
  void Send();
  // Runs the whole transfer now, on any thread and without an engine.
  void SendAndWait();
  // Ends it with a network error.
  void Abort();

  bool done() const;
  // No whole answer arrived, or its body could not be stored.
  bool networkError() const;
  // The status is 400 or above.
  bool httpError() const;
  bool failed() const { return networkError() || httpError(); }
  // Empty unless it failed.
  std::string error() const;

  int32_t status() const;
  // Of the last answer; the name's case does not matter.
  std::optional<std::string> Header(const std::string& name) const;
  const std::string& body() const;
  int64_t bytesReceived() const;
  // From 0 to 1; 0 while the length is unknown.
  float progress() const;

 private:
  struct Transfer;
  struct Client;

  std::unique_ptr<Transfer> transfer_;
};

}  // namespace Brask::Engine
