// A small HTTP server on a free loopback port, whose every answer the test decides.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Brask {

class HttpServer {
 public:
  struct Request {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;
    std::string body;
  };

  struct Answer {
    int status = 200;
    std::string body;
    std::optional<size_t> cutAfter;  // Announces the whole body and sends only this much.
    std::map<std::string, std::string> headers;
    bool announcesLength = true;  // Without "Content-Length" the end of the body is the end of the connection.
  };

  // The handler runs on the server's thread.
  explicit HttpServer(std::function<Answer(const Request&)> handler);
  HttpServer(const HttpServer&) = delete;
  ~HttpServer();

  // The content, or its tail with status 206 when the request has a range.
  static Answer Ranged(const Request& request, const std::string& content);

  std::string Url(const std::string& target = "/file") const;
  std::vector<Request> requests() const;

 private:
  void Serve(int connection);

  std::function<Answer(const Request&)> handler_;
  int listener_;
  int port_;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace Brask
