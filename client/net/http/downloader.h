// Downloads one URL into one file, and resumes where an earlier attempt stopped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/record/named_enum.h"
#include "platform/net/http.h"
#include "platform/scene/component.h"

namespace Brask::Http {

BRASK_ENUM(NetState, Success = 0, NetworkError = 1, HttpError = 2);

// Of a request that has ended.
NetState StateOf(const Engine::HttpRequest& request);

namespace WebRequestExtension {

void AddRange(Engine::HttpOptions& request, int64_t start);
void AddRange(Engine::HttpOptions& request, int64_t start, int64_t end);

}  // namespace WebRequestExtension

// A missing tail is fetched into "<file>.patch" and then appended. Success means that the file has the length that the
// server announced; its content is not checked. A downloader runs once, and is held through Shared.
class Downloader : public std::enable_shared_from_this<Downloader> {
 public:
  using Callback = std::function<void(NetState state, const std::string& url, const std::string& filePath)>;

  // The component runs the download, which ends with it.
  explicit Downloader(Engine::Component& behaviour) : _behaviour(behaviour) {}

  // A file that cannot be written, or that ends up with another length, is a NetworkError.
  void StartDown(const std::string& url, const std::string& filePath, Callback callback);
  // Aborts the request for the body, but not the one for the size.
  void Close();

  int32_t TotalSize() const { return totalSize_; }  // -1 until the server has answered.
  bool IsDone() const { return isDone_; }
  bool IsFailed() const { return isFailed_; }
  int32_t DownloadedSize() const;
  float Progress() const;

  // Appends the source to the destination. Raises an Error when either is missing.
  static void MergeFile(const std::string& destFile, const std::string& sourceFile);

 private:
  static Engine::Routine DownFile(Shared<Downloader> self, std::string url, std::string filePath, Callback callback);
  // False when the file is whole already.
  bool RequestBody(const std::string& url, const std::string& filePath, std::optional<int32_t> announcedSize);
  NetState TakeBody(const std::string& filePath, std::optional<int32_t> announcedSize);

  int32_t totalSize_ = -1;
  bool isDone_ = false;
  bool isFailed_ = false;
  int32_t _downloadedSize = 0;  // What was on disk when the request for the body began.
  std::unique_ptr<Engine::HttpRequest> _webRequest;
  Engine::Handle<Engine::Component> _behaviour;
};

}  // namespace Brask::Http
