/*
 * Answers HTTP requests on the loopback interface from a thread of its own, one connection at a
 * time. Each request that arrives with a whole head is recorded and handed to the test's handler,
 * whose answer can leave out its length or break off early. The connection is closed after one
 * answer.
 */
#include "tests/support/platform/http_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask {
namespace {

bool ReceiveMore(int connection, std::string& bytes) {
  char block[4096];
  const ssize_t count = recv(connection, block, sizeof block, 0);
  if (count > 0) bytes.append(block, count);
  // False when the client has closed, on an error and when the receive timeout runs out.
  return count > 0;
}

std::optional<HttpServer::Request> ReceiveRequest(int connection) {
  std::string bytes;
  while (bytes.find("\r\n\r\n") == bytes.npos) {
    if (!ReceiveMore(connection, bytes)) return std::nullopt;
  }
  HttpServer::Request request;
  std::istringstream head(bytes);
  std::string line;
  // Reads away the rest of the request line, so that the loop starts at the first header.
  std::getline(head >> request.method >> request.target, line);
  // Each line is cut at its carriage return and ignore() drops the line feed; the blank line ends
  // the head.
  while (std::getline(head, line, '\r') && head.ignore() && !line.empty()) {
    // "Range: bytes=5-" is filed as "Range" with "bytes=5-"; the 2 skips the colon and one blank.
    request.headers[line.substr(0, line.find(':'))] = line.substr(line.find(':') + 2);
  }
  // The last read may have brought the start of the body along with the head.
  request.body = bytes.substr(bytes.find("\r\n\r\n") + 4);
  const size_t length = request.headers.contains("Content-Length") ? std::stoul(request.headers["Content-Length"]) : 0;
  while (request.body.size() < length && ReceiveMore(connection, request.body)) continue;
  return request;
}

}  // namespace

HttpServer::HttpServer(std::function<Answer(const Request&)> handler)
    : handler_(std::move(handler)), listener_(socket(AF_INET, SOCK_STREAM, 0)) {
  // The port stays 0, so the system picks a free one, which getsockname reads back.
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* const generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  if (bind(listener_, generic, size) != 0 || listen(listener_, 16) != 0 ||
      getsockname(listener_, generic, &size) != 0) {
    throw Error("The test server cannot listen");
  }
  port_ = ntohs(address.sin_port);
  // Started last, when the handler and the port are set. A failing accept ends the loop.
  thread_ = std::thread([this] {
    for (int connection; (connection = accept(listener_, nullptr, nullptr)) >= 0; close(connection)) Serve(connection);
  });
}

HttpServer::~HttpServer() {
  // Wakes the thread from accept. The descriptor is closed only after the join, while nobody uses
  // it any more.
  shutdown(listener_, SHUT_RDWR);
  thread_.join();
  close(listener_);
}

HttpServer::Answer HttpServer::Ranged(const Request& request, const std::string& content) {
  const auto range = request.headers.find("Range");
  if (range == request.headers.end()) return {.body = content};
  // Only the start counts, as stoul stops at the dash: "bytes=4-" of "abcdef" gives 206 with "ef",
  // and a start of 6 gives 416.
  const size_t start = std::stoul(range->second.substr(range->second.find('=') + 1));
  return start < content.size() ? Answer{206, content.substr(start)} : Answer{416};
}

std::string HttpServer::Url(const std::string& target) const {
  return Format("http://127.0.0.1:{0}{1}", port_, target);
}

std::vector<HttpServer::Request> HttpServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void HttpServer::Serve(int connection) {
  // A silent client holds up the thread for two seconds at most in each read.
  const timeval patience{.tv_sec = 2};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  const auto request = ReceiveRequest(connection);
  if (!request) return;
  // Held until the answer is sent, so requests() on another thread waits for it.
  const std::lock_guard lock(mutex_);
  requests_.push_back(*request);

  const Answer answer = handler_(*request);
  std::string bytes = Format("HTTP/1.1 {0} Answer\r\nConnection: close\r\n", answer.status);
  // The length of the whole body, even for HEAD or a cut answer: ten bytes cut after 3 announce 10
  // and send 3.
  if (answer.announcesLength) bytes += Format("Content-Length: {0}\r\n", answer.body.size());
  for (const auto& [name, value] : answer.headers) bytes += name + ": " + value + "\r\n";
  bytes += "\r\n" + answer.body.substr(0, request->method == "HEAD" ? 0 : answer.cutAfter.value_or(answer.body.size()));
  // A client that has gone makes send fail instead of raising SIGPIPE.
  send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

}  // namespace Brask
