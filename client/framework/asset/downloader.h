// Downloads of single files that resume where an earlier attempt stopped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/framework/util/singleton.h"
#include "core/containers/slot_map.h"
#include "platform/net/http.h"

namespace Brask::Vessa {

using ProgressCallback = std::function<void(float fraction)>;
using OutcomeCallback = std::function<void(bool success)>;

// What both downloaders share. Its user calls Update once a frame.
class FileDownload {
 public:
  bool isDone() const { return mIsDone; }

  std::string url;
  float progress = 0;
  std::optional<std::string> error;
  ProgressCallback onProgress;
  OutcomeCallback onComplete;

 protected:
  // With a known length, at least 1, the transfer resumes the target. False when the target is complete already.
  bool Begin(std::string source, const std::string& target, int64_t maxLength, int32_t timeoutSeconds,
             ProgressCallback progressCallback, OutcomeCallback outcomeCallback);
  // Reports the progress of a running transfer; for one that has ended, tells whether it succeeded.
  std::optional<bool> Poll();
  // Drops the transfer and the callbacks, and gives the one for the outcome.
  OutcomeCallback End();

 private:
  bool mIsDone = true;
  float mAlreadyProgress = 0;
  std::unique_ptr<Engine::HttpRequest> mRequest;
};

class VessaDownloader : public FileDownload {
 public:
  static constexpr int32_t DefaultTimeout = 300;  // Seconds; for the scripts.

  // With useTemp the bytes go to savePath + ".temp" until all is well. A time-out of 0 is none.
  void Start(std::string url, const std::string& savePath, int64_t maxLength, int32_t timeout,
             std::optional<std::string> md5hash, ProgressCallback onProgress, OutcomeCallback onComplete, bool useTemp);
  void Start(std::string url, const std::string& savePath, int64_t maxLength, ProgressCallback onProgress,
             OutcomeCallback onComplete, bool useTemp);
  void Update();
  // Calls nobody.
  void Stop();

  static std::string ComputeMD5Hash(const std::string& path);
  static std::string ComputeMD5HashNotThrowException(const std::string& path);

  std::optional<std::string> fileMd5Hash;  // In lower case; none or empty checks nothing.

 private:
  bool DigestMatches() const;
  bool MoveIntoPlace();
  void Finish(bool isSuccess);

  std::string mSavePath;
  std::optional<std::string> mTempPath;
};

// Writes straight to the file, with no time-out and no digest. No manager updates it.
class MovieDownloader : public FileDownload {
 public:
  static MovieDownloader& GetInstance() { return Singleton<MovieDownloader>::Instance(); }

  void Start(std::string url, const std::string& savePath, int64_t maxLength, ProgressCallback onProgress,
             OutcomeCallback onComplete);
  void Update();
  void Stop() { End(); }

  static std::string ComputeMD5Hash(const std::string& path);

 private:
  void Finish(bool isSuccess);
};

// Several downloads at once, one for each URL. Starting a running one again only replaces its callbacks and digest.
class VessaDownloadCenter {
 public:
  void StartDownload(const std::string& url, const std::string& savePath, int64_t maxLength,
                     ProgressCallback onProgress, OutcomeCallback onComplete);
  void StartDownload(const std::string& url, const std::string& savePath, int64_t maxLength, int32_t timeout,
                     std::optional<std::string> md5hash, ProgressCallback onProgress, OutcomeCallback onComplete);
  // Without clean, the transfer runs on unobserved.
  void StopDownload(const std::string& url, bool clean);
  void Update();

 private:
  Shared<VessaDownloader> Running(const std::string& url) const;

  SlotMap<std::string, Shared<VessaDownloader>> mProcessDownloaderCache;
};

}  // namespace Brask::Vessa
