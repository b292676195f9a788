/*
 * Performs HTTP requests through libcurl, side by side or one at a time. A request owns a
 * Transfer, which holds the curl handle and the answer. Send enters it in the shared Client, whose
 * Run advances the running transfers; SendAndWait drives the handle on the calling thread instead.
 * Both ways end in Finish, which sets the result that done and the error queries read. A request
 * with a result is not sent again.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <fstream>
#include <mutex>
#include <set>

#include "core/base/error.h"
#include "core/base/format.h"
#include "platform/scene/runtime.h"

namespace Brask::Engine {
namespace {

constexpr int32_t kFirstErrorStatus = 400;
constexpr long kMaxRedirects = 32;
constexpr const char* kProtocols = "http,https";

void InitialiseCurl() {
  static std::once_flag once;
  // Both Client and Transfer come through here, because SendAndWait works without a Client.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& form) {
  const auto escaped = [](const std::string& text) {
    const std::unique_ptr<char, decltype(&curl_free)> result(curl_easy_escape(nullptr, text.data(), text.size()),
                                                             curl_free);
    return std::string(result ? result.get() : "");
  };
  std::string body;
  // Escaping keeps separators inside values apart from real ones: a = "1&2" and b = "x y" give
  // "a=1%262&b=x%20y".
  for (const auto& [name, value] : form) body += (body.empty() ? "" : "&") + escaped(name) + "=" + escaped(value);
  return body;
}

}  // namespace

// Drives the transfers under way without owning them. A transfer is in the running set exactly
// while its client pointer is set; Send and Detach change both together.
struct HttpRequest::Client : Service {
  Client() {
    InitialiseCurl();
    multi = curl_multi_init();
  }
  ~Client() override;
  void Run(Phase phase) override;

  CURLM* multi;
  std::set<Transfer*> running;
};

// Curl keeps the address of this object for its callbacks, so it must not move; HttpRequest holds
// it by pointer.
struct HttpRequest::Transfer {
  explicit Transfer(HttpOptions requested) : options(std::move(requested)) {
    InitialiseCurl();
    easy = curl_easy_init();
    if (!easy) throw Error("The HTTP client could not start");
    Configure();
  }

  ~Transfer() {
    // The handle has to leave the multi handle before its cleanup, and the header list, which curl
    // does not copy, is freed after it.
    Detach();
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  void Configure() {
    for (const auto& [name, value] : options.headers)
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(easy, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    // Redirects are held to the same protocols as the first URL.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps curl from using signals for timeouts, which would disturb programs with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Covers the whole transfer; curl takes 0 as no limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // The plus turns the lambda into the plain function pointer that a variadic call needs.
    // Returning less than count makes curl stop with a write error.
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char* bytes, size_t, size_t count, void* self) -> size_t {
          return static_cast<Transfer*>(self)->Store({bytes, count}) ? count : 0;
        });
    if (options.method == HttpMethod::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    // The copying option is needed because the encoded form is a temporary.
    if (options.method == HttpMethod::Post)
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, EncodeForm(options.form).c_str());
  }

  int32_t Status() const {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int32_t>(status);
  }

  // Called from inside curl, which no exception may cross.
  bool Store(std::string_view bytes) noexcept {
    try {
      if (!options.bodyFile) {
        body += bytes;
      } else if (Status() >= kFirstErrorStatus) {
        // The body of an error answer is dropped so that it cannot end up in the file. Returning
        // true lets the transfer finish, and the failure then shows as an HTTP status, not as a
        // write error.
        return true;
      } else if (!OpenFile().write(bytes.data(), bytes.size()).flush()) {
        return false;
      }
      received += bytes.size();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  // The file opens with the first bytes, because the callback is given the status and may choose
  // by it, such as appending on 206. A failed open shows in the write that follows.
  std::ofstream& OpenFile() {
    if (!file) {
      const BodyFile target = options.bodyFile(Status());
      file.emplace(target.path, std::ios::binary | (target.append ? std::ios::app : std::ios::trunc));
    }
    return *file;
  }

  void Finish(CURLcode code) {
    // An empty body still makes its file.
    if (code == CURLE_OK && !Store({})) code = CURLE_WRITE_ERROR;
    Detach();
    // Closes the file before the result is set, so whoever sees done finds it complete. After a
    // failure, whatever was written stays.
    file.reset();
    result = code;
  }

  // Does nothing for a transfer that was not sent or has finished. The destructor calls it too, so
  // destroying a running request cancels it.
  void Detach() {
    if (!client) return;
    curl_multi_remove_handle(client->multi, easy);
    std::exchange(client, nullptr)->running.erase(this);
  }

  HttpOptions options;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Client* client = nullptr;
  std::optional<CURLcode> result;
  std::optional<std::ofstream> file;
  std::string body;
  int64_t received = 0;
};

// Finish takes each transfer out of the set, which ends the loop, and it still needs the multi
// handle, so that goes last. The requests live on and report a network error.
HttpRequest::Client::~Client() {
  while (!running.empty()) (*running.begin())->Finish(CURLE_ABORTED_BY_CALLBACK);
  curl_multi_cleanup(multi);
}

void HttpRequest::Client::Run(Phase phase) {
  if (phase != Phase::Completions || running.empty()) return;
  int remaining = 0;
  // Does what is possible without waiting; the rest is left to later runs.
  curl_multi_perform(multi, &remaining);
  while (const CURLMsg* message = curl_multi_info_read(multi, &remaining)) {
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // The code is passed by value because Finish removes the handle, after which the message is no
    // longer valid.
    transfer->Finish(message->data.result);
  }
}

HttpRequest::HttpRequest(HttpOptions options) : transfer_(std::make_unique<Transfer>(std::move(options))) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::Send() {
  // A handle may not be added twice, so a repeated call has no effect.
  if (done() || transfer_->client) return;
  transfer_->client = &State<Client>();
  transfer_->client->running.insert(transfer_.get());
  curl_multi_add_handle(transfer_->client->multi, transfer_->easy);
}

void HttpRequest::SendAndWait() {
  // Blocks until the transfer ends. One already begun by Send is left to the Client and not waited
  // for.
  if (!done() && !transfer_->client) transfer_->Finish(curl_easy_perform(transfer_->easy));
}

// Before Send this also sets a result, and the request can then no longer be sent.
void HttpRequest::Abort() {
  if (!done()) transfer_->Finish(CURLE_ABORTED_BY_CALLBACK);
}

bool HttpRequest::done() const { return transfer_->result.has_value(); }

// Any curl code but success counts, including timeouts, aborts and a file that could not be
// written.
bool HttpRequest::networkError() const { return done() && transfer_->result != CURLE_OK; }

bool HttpRequest::httpError() const { return done() && !networkError() && status() >= kFirstErrorStatus; }

std::string HttpRequest::error() const {
  if (networkError()) return curl_easy_strerror(*transfer_->result);
  return httpError() ? Format("HTTP {0}", status()) : "";
}

int32_t HttpRequest::status() const { return transfer_->Status(); }

std::optional<std::string> HttpRequest::Header(const std::string& name) const {
  constexpr int kLastAnswer = -1;
  curl_header* header = nullptr;
  if (curl_easy_header(transfer_->easy, name.c_str(), 0, CURLH_HEADER, kLastAnswer, &header) != CURLHE_OK)
    return std::nullopt;
  // Copied into the returned string, since the original belongs to the curl handle.
  return header->value;
}

const std::string& HttpRequest::body() const { return transfer_->body; }

int64_t HttpRequest::bytesReceived() const { return transfer_->received; }

float HttpRequest::progress() const {
  // Success counts as 1 even when the length was not announced. Otherwise an unknown length gives
  // 0, and 500 of 2000 bytes give 0.25.
  if (done() && !failed()) return 1;
  curl_off_t length = -1;
  curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length > 0 ? static_cast<float>(static_cast<double>(bytesReceived()) / length) : 0;
}

}  // namespace Brask::Engine
