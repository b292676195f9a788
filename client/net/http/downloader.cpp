/*
 * Downloads a file over HTTP and resumes from what is already on disk. DownFile first merges a
 * side file left by an earlier attempt, then asks for the size with a HEAD request, and
 * RequestBody compares that with the local length to skip, resume or fetch the whole file. A
 * resumed tail goes to the side file and is appended by TakeBody, which accepts the result if the
 * length on disk matches. Errors thrown on the way are logged and reach the callback as
 * NetworkError.
 */
#include "client/net/http/downloader.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "core/base/error.h"
#include "core/base/format.h"
#include "platform/files/files.h"
#include "platform/system/log.h"

namespace Brask::Http {
namespace {

namespace fs = std::filesystem;

std::string SideFileOf(const std::string& filePath) { return filePath + ".patch"; }

// A side file without its target is the tail of nothing.
void AbsorbSideFile(const std::string& filePath) {
  const std::string sideFile = SideFileOf(filePath);
  if (!Engine::FileExists(sideFile)) return;
  // The merge comes before the removal: if it throws, the side file is still there.
  if (Engine::FileExists(filePath)) Downloader::MergeFile(filePath, sideFile);
  fs::remove(sideFile);
}

std::optional<int32_t> AnnouncedSize(const Engine::HttpRequest& request) {
  const auto text = request.Header("Content-Length");
  if (!text) return std::nullopt;
  int32_t size = 0;
  // A length of 3000000000 does not fit an int32_t and "abc" has no digits; both end in the
  // DataError, as does a negative length.
  if (std::from_chars(text->data(), text->data() + text->size(), size).ec != std::errc() || size < 0) {
    throw DataError(Format("A file of length \"{0}\" cannot be downloaded", *text));
  }
  return size;
}

std::optional<int64_t> LengthOnDisk(const std::string& filePath) {
  if (!Engine::FileExists(filePath)) return std::nullopt;
  return fs::file_size(filePath);
}

}  // namespace

NetState StateOf(const Engine::HttpRequest& request) {
  if (request.networkError()) return NetState::NetworkError;
  return request.httpError() ? NetState::HttpError : NetState::Success;
}

void WebRequestExtension::AddRange(Engine::HttpOptions& request, int64_t start) {
  request.headers["Range"] = Format("bytes={0}-", start);
}

// HTTP counts both ends in, so 0 and 99 ask for 100 bytes.
void WebRequestExtension::AddRange(Engine::HttpOptions& request, int64_t start, int64_t end) {
  request.headers["Range"] = Format("bytes={0}-{1}", start, end);
}

void Downloader::StartDown(const std::string& url, const std::string& filePath, Callback callback) {
  _behaviour->StartRoutine(DownFile(shared_from_this(), url, filePath, std::move(callback)));
}

void Downloader::Close() {
  if (_webRequest) _webRequest->Abort();
}

int32_t Downloader::DownloadedSize() const {
  // The first part is what was on disk when the request resumed, the second what this request has
  // received.
  return _downloadedSize + static_cast<int32_t>(_webRequest ? _webRequest->bytesReceived() : 0);
}

float Downloader::Progress() const { return static_cast<float>(DownloadedSize()) / static_cast<float>(totalSize_); }

// The coroutine outlives the call that starts it, so it takes its arguments by value, and self
// keeps the downloader alive until the callback has run.
Engine::Routine Downloader::DownFile(Shared<Downloader> self, std::string url, std::string filePath,
                                     Callback callback) {
  Engine::HttpRequest sizeRequest({.url = url, .method = Engine::HttpMethod::Head});
  NetState state;
  try {
    AbsorbSideFile(filePath);
    sizeRequest.Send();
    const Engine::Wait sizeKnown = Engine::Until([&sizeRequest] { return sizeRequest.done(); });
    co_await sizeKnown;

    state = StateOf(sizeRequest);
    // RequestBody gives false when the file is already complete; the state then stays Success and
    // no body is fetched.
    if (state == NetState::Success && self->RequestBody(url, filePath, AnnouncedSize(sizeRequest))) {
      const Engine::Wait bodyEnded = Engine::Until([&self] { return self->_webRequest->done(); });
      co_await bodyEnded;
      state = self->TakeBody(filePath, AnnouncedSize(sizeRequest));
    }
  } catch (const std::exception& error) {
    Engine::LogError(error.what());
    state = NetState::NetworkError;
  }
  // The flags are set before the callback runs, so it can already read them.
  self->isDone_ = state == NetState::Success;
  self->isFailed_ = !self->isDone_;
  if (callback) callback(state, url, filePath);
}

bool Downloader::RequestBody(const std::string& url, const std::string& filePath,
                             std::optional<int32_t> announcedSize) {
  totalSize_ = announcedSize.value_or(0);
  const std::optional<int64_t> length = LengthOnDisk(filePath);
  // Without an announced size a file on disk cannot be known to be complete, so it is fetched
  // again.
  if (announcedSize && length == announcedSize) return false;

  Engine::HttpOptions options{.url = url};
  // With 300 of 1000 bytes on disk the request asks for "bytes=300-" and counting starts at 300.
  // With 1200 on disk, or no announced size, the whole file is requested.
  const bool resumes = length && *length < totalSize_;
  if (resumes) {
    _downloadedSize = static_cast<int32_t>(*length);
    WebRequestExtension::AddRange(options, *length);
  } else if (const fs::path folder = fs::path(filePath).parent_path(); !folder.empty()) {
    fs::create_directories(folder);
  }
  // A server that ignores the range sends the whole file, which then replaces what there is.
  options.bodyFile = [this, resumes, filePath](int32_t status) -> Engine::BodyFile {
    if (resumes && status == Engine::kHttpPartialContent) return {SideFileOf(filePath)};
    // The whole file is coming, so the bytes on disk must no longer count towards the downloaded
    // size.
    _downloadedSize = 0;
    return {filePath};
  };
  _webRequest = std::make_unique<Engine::HttpRequest>(std::move(options));
  _webRequest->Send();
  return true;
}

// After a failure the side file stays, for the next attempt to go on from.
NetState Downloader::TakeBody(const std::string& filePath, std::optional<int32_t> announcedSize) {
  if (_webRequest->failed()) return StateOf(*_webRequest);
  AbsorbSideFile(filePath);
  // Nothing is resumed without a size from the HEAD request, so the length of this body is that of
  // the whole file.
  if (!announcedSize) announcedSize = AnnouncedSize(*_webRequest);
  return announcedSize && LengthOnDisk(filePath) == announcedSize ? NetState::Success : NetState::NetworkError;
}

void Downloader::MergeFile(const std::string& destFile, const std::string& sourceFile) {
  // Opening for append would create a missing destination, and the tail would then pass for a
  // file.
  if (!Engine::FileExists(destFile) || !Engine::FileExists(sourceFile)) {
    throw Error(Format("destFile:{0} or sourceFile:{1} is not exist.", destFile, sourceFile));
  }
  std::ofstream destination(destFile, std::ios::binary | std::ios::app);
  std::ifstream source(sourceFile, std::ios::binary);
  // A source of 5000 bytes comes as 4096 and then 904. The short read fails the stream, but gcount
  // still tells how much arrived.
  std::array<char, 4096> block;
  while (source.read(block.data(), block.size()).gcount() > 0) destination.write(block.data(), source.gcount());
  // A read error stops the loop without reaching the end of the file, and the flush brings out
  // write errors still hidden by buffering.
  if (!source.eof() || !destination.flush()) throw Error(Format("Cannot append {1} to {0}", destFile, sourceFile));
}

}  // namespace Brask::Http
