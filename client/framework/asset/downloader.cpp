/*
 * Downloads files over HTTP, with resuming, progress and an optional MD5 check. Begin starts a
 * transfer, Poll reports progress and the outcome, and End clears the state and hands back the
 * outcome callback, which Finish then calls. VessaDownloader can write to a temporary file that it
 * renames after the check, while MovieDownloader writes straight to the target and checks no
 * digest. The download center keeps one running download for each URL. Update has to be called
 * regularly to see a transfer end; a file that is already complete finishes inside Start.
 */
#include "client/framework/asset/downloader.h"

#include <filesystem>

#include "client/framework/asset/asset_log.h"
#include "client/framework/util/hash_helper.h"
#include "core/base/error.h"
#include "platform/files/files.h"

namespace Brask::Vessa {

namespace fs = std::filesystem;

bool FileDownload::Begin(std::string source, const std::string& target, int64_t maxLength, int32_t timeoutSeconds,
                         ProgressCallback progressCallback, OutcomeCallback outcomeCallback) {
  // Drops a transfer that is still running, together with its outcome callback, which is not
  // called.
  End();
  if (fs::path(target).has_parent_path()) fs::create_directories(fs::path(target).parent_path());
  const bool resumes = maxLength >= 1;
  const int64_t existing = resumes && Engine::FileExists(target) ? fs::file_size(target) : 0;

  url = std::move(source);
  onProgress = std::move(progressCallback);
  onComplete = std::move(outcomeCallback);
  error.reset();
  progress = 0;
  mIsDone = false;
  mAlreadyProgress = resumes ? static_cast<float>(existing) / maxLength : 0;
  // The file already has its full length, so nothing is sent and the caller has to finish the
  // download itself.
  if (resumes && existing >= maxLength) return false;

  Engine::HttpOptions options{.url = url, .timeout = std::chrono::seconds(timeoutSeconds)};
  if (resumes) options.headers["Range"] = Format("bytes={0}-", existing);
  // A server that ignores the range sends the whole file again.
  options.bodyFile = [this, target, resumes](int32_t status) {
    const bool append = resumes && status == Engine::kHttpPartialContent;
    if (!append) mAlreadyProgress = 0;
    return Engine::BodyFile{target, append};
  };
  mRequest = std::make_unique<Engine::HttpRequest>(std::move(options));
  mRequest->Send();
  return true;
}

std::optional<bool> FileDownload::Poll() {
  if (mIsDone || !mRequest) return std::nullopt;
  if (mRequest->failed()) error = mRequest->error();
  if (mRequest->done()) return !mRequest->failed();
  // The part on disk counts as done: with 300 of 1000 bytes there and half the rest received, this
  // gives 0.3 + 0.7 * 0.5 = 0.65.
  progress = mAlreadyProgress + (1 - mAlreadyProgress) * mRequest->progress();
  // Called through a copy, since the callback may stop the download and so clear onProgress while
  // it runs.
  if (const auto callback = onProgress) callback(progress);
  return std::nullopt;
}

OutcomeCallback FileDownload::End() {
  mRequest.reset();
  mIsDone = true;
  onProgress = nullptr;
  return std::exchange(onComplete, nullptr);
}

void VessaDownloader::Start(std::string url, const std::string& savePath, int64_t maxLength,
                            ProgressCallback onProgress, OutcomeCallback onComplete, bool useTemp) {
  Start(std::move(url), savePath, maxLength, 0, std::nullopt, std::move(onProgress), std::move(onComplete), useTemp);
}

void VessaDownloader::Start(std::string url, const std::string& savePath, int64_t maxLength, int32_t timeout,
                            std::optional<std::string> md5hash, ProgressCallback onProgress, OutcomeCallback onComplete,
                            bool useTemp) {
  constexpr float kAlmostDone = 0.99f;
  mSavePath = savePath;
  mTempPath = useTemp ? std::optional(savePath + ".temp") : std::nullopt;
  fileMd5Hash = std::move(md5hash);
  if (Begin(std::move(url), mTempPath.value_or(mSavePath), maxLength, timeout, onProgress, std::move(onComplete)))
    return;

  if (onProgress) onProgress(kAlmostDone);
  // The progress callback may have stopped the download, and then no outcome is reported.
  if (isDone()) return;
  const bool sound = DigestMatches();
  // Left in place, it would fail every later attempt in the same way.
  if (!sound) fs::remove(mTempPath.value_or(mSavePath));
  Finish(sound);
}

void VessaDownloader::Update() {
  const auto transferred = Poll();
  if (!transferred) return;
  if (!*transferred) XLog::LogFormat("download failed:{0}", error);
  // The digest is checked before Finish, which clears the expected hash, and only after a
  // successful transfer.
  Finish(*transferred && DigestMatches());
}

void VessaDownloader::Stop() {
  End();
  fileMd5Hash.reset();
}

bool VessaDownloader::DigestMatches() const {
  if (fileMd5Hash.value_or("").empty()) return true;
  const std::string digest = ComputeMD5HashNotThrowException(mTempPath.value_or(mSavePath));
  if (digest == fileMd5Hash) return true;
  XLog::LogWarning("download error because md5 is different,fileMd5:{0},targetMd5:{1}", digest, fileMd5Hash);
  return false;
}

bool VessaDownloader::MoveIntoPlace() {
  std::error_code failure;
  // Without a temporary file there is nothing to move and the result is success. A failed rename
  // is reported through error instead of an exception.
  if (mTempPath) fs::rename(*mTempPath, mSavePath, failure);
  if (failure) error = failure.message();
  return !failure;
}

void VessaDownloader::Finish(bool isSuccess) {
  // State is cleared and the file moved before the callback runs, so the callback finds the file
  // in place and may start the same URL again.
  const OutcomeCallback callback = End();
  fileMd5Hash.reset();
  isSuccess = isSuccess && MoveIntoPlace();
  if (callback) callback(isSuccess);
}

std::string VessaDownloader::ComputeMD5Hash(const std::string& path) {
  return HashHelper::RequireMD5File(path, "md5file compute failed, error:");
}

std::string VessaDownloader::ComputeMD5HashNotThrowException(const std::string& path) {
  try {
    return ComputeMD5Hash(path);
  } catch (const Error& failure) {
    XLog::LogError(failure.what());
    return "";
  }
}

void MovieDownloader::Start(std::string url, const std::string& savePath, int64_t maxLength,
                            ProgressCallback onProgress, OutcomeCallback onComplete) {
  // Begin refuses only when the file already has its full length, which counts as success here.
  if (!Begin(std::move(url), savePath, maxLength, 0, std::move(onProgress), std::move(onComplete))) Finish(true);
}

void MovieDownloader::Update() {
  if (const auto transferred = Poll()) Finish(*transferred);
}

void MovieDownloader::Finish(bool isSuccess) {
  if (const OutcomeCallback callback = End()) callback(isSuccess);
}

std::string MovieDownloader::ComputeMD5Hash(const std::string& path) {
  return HashHelper::RequireMD5File(path, "md5file() fail, error:");
}

void VessaDownloadCenter::StartDownload(const std::string& url, const std::string& savePath, int64_t maxLength,
                                        ProgressCallback onProgress, OutcomeCallback onComplete) {
  // Keeps the hash of a running download, which the longer overload would otherwise overwrite with
  // none.
  const auto running = Running(url);
  StartDownload(url, savePath, maxLength, 0, running ? running->fileMd5Hash : std::nullopt, std::move(onProgress),
                std::move(onComplete));
}

void VessaDownloadCenter::StartDownload(const std::string& url, const std::string& savePath, int64_t maxLength,
                                        int32_t timeout, std::optional<std::string> md5hash,
                                        ProgressCallback onProgress, OutcomeCallback onComplete) {
  // A running download takes over the new callbacks and hash; the new path, length and timeout are
  // ignored.
  if (const auto running = Running(url)) {
    running->onProgress = std::move(onProgress);
    running->onComplete = std::move(onComplete);
    running->fileMd5Hash = std::move(md5hash);
    return;
  }
  // Entered first: it may finish inside Start, and its callback may start the same URL again.
  const auto downloader = mProcessDownloaderCache[url] = MakeShared<VessaDownloader>();
  // The local pointer keeps the downloader alive even if a callback removes or replaces its cache
  // entry.
  downloader->Start(url, savePath, maxLength, timeout, std::move(md5hash), std::move(onProgress), std::move(onComplete),
                    true);
}

void VessaDownloadCenter::StopDownload(const std::string& url, bool clean) {
  const auto running = Running(url);
  if (!running) return;
  running->onProgress = nullptr;
  running->onComplete = nullptr;
  // Without clean the transfer goes on silently and its file is still moved into place. With clean
  // it ends at once, and the partial file is not deleted here.
  if (!clean) return;
  running->Stop();
  mProcessDownloaderCache.Remove(url);
}

void VessaDownloadCenter::Update() {
  const auto snapshot = mProcessDownloaderCache;
  for (const auto& [url, downloader] : snapshot) downloader->Update();
  for (const auto& [url, downloader] : snapshot) {
    // A URL that a callback started again is running and keeps its entry.
    if (!Running(url)) mProcessDownloaderCache.Remove(url);
  }
}

Shared<VessaDownloader> VessaDownloadCenter::Running(const std::string& url) const {
  const auto entry = mProcessDownloaderCache.Find(url);
  return entry && !(*entry)->isDone() ? *entry : nullptr;
}

}  // namespace Brask::Vessa
