/*
 * Publishes file downloads, the installer and MD5 hashing to Lua. Downloads report through a
 * progress and an outcome callback, and each kind has its own functions to start, stop and update
 * it. Where C++ has several forms of a start function, each is published under the same name with
 * its parameter types written out, and the script's arguments choose between them.
 * PublishDownloads is the way in.
 */
#include "client/framework/asset/downloader.h"
#include "client/framework/asset/hash_utility.h"
#include "client/framework/asset/installer.h"
#include "client/framework/publish/framework_classes.h"
#include "client/lua/binder.h"

namespace Brask {
namespace {

using namespace Vessa;
using Text = const std::string&;
using Digest = std::optional<std::string>;

// FileDownload comes first because both downloaders name it as their base; its fields, such as
// progress, error and the callbacks, are listed once for the two.
void PublishDownloaders(Lua::Binder& binder) {
  binder.Class<FileDownload>("Vessa.FileDownload")
      .Property("isDone", &FileDownload::isDone)
      .Field("url", &FileDownload::url)
      .Field("progress", &FileDownload::progress)
      .Field("error", &FileDownload::error)
      .Field("onProgress", &FileDownload::onProgress)
      .Field("onComplete", &FileDownload::onComplete);
  // Scripts can create these themselves. The short Start goes from the length straight to the
  // callbacks, while the long one puts a timeout and a hash between them; useTemp is last in both.
  // The hash is optional, so nil is accepted in its place.
  binder.Class<VessaDownloader, FileDownload>("Vessa.VessaDownloader")
      .Constructor([] { return MakeShared<VessaDownloader>(); })
      .StaticProperty("DefaultTimeout", [] { return VessaDownloader::DefaultTimeout; })
      .Field("fileMd5Hash", &VessaDownloader::fileMd5Hash)
      .Method("Start",
              [](VessaDownloader& self, Text url, Text path, int64_t length, ProgressCallback progress,
                 OutcomeCallback outcome, bool useTemp) { self.Start(url, path, length, progress, outcome, useTemp); })
      .Method("Start", [](VessaDownloader& self, Text url, Text path, int64_t length, int32_t timeout, Digest md5,
                          ProgressCallback progress, OutcomeCallback outcome,
                          bool useTemp) { self.Start(url, path, length, timeout, md5, progress, outcome, useTemp); })
      .Method("Stop", &VessaDownloader::Stop)
      .Method("Update", &VessaDownloader::Update)
      .Static("ComputeMD5Hash", &VessaDownloader::ComputeMD5Hash)
      .Static("ComputeMD5HashNotThrowException", &VessaDownloader::ComputeMD5HashNotThrowException);
  // There is no constructor: GetInstance wraps the address of the one shared object, so a Stop
  // from one script acts on the download that another started.
  binder.Class<MovieDownloader, FileDownload>("Vessa.MovieDownloader")
      .Static("GetInstance", [] { return Ptr(&MovieDownloader::GetInstance()); })
      .Static("ComputeMD5Hash", &MovieDownloader::ComputeMD5Hash)
      .Method("Start", &MovieDownloader::Start)
      .Method("Stop", &MovieDownloader::Stop)
      .Method("Update", &MovieDownloader::Update);
  // What follows the length decides the form: a callback means neither timeout nor hash, a text
  // means a hash alone, and a number means a timeout with the hash behind it. The form with a hash
  // alone fills in 0 as the timeout, so (url, path, 1000, md5, progress, outcome) is passed on as
  // (url, path, 1000, 0, md5, progress, outcome).
  binder.Class<VessaDownloadCenter>("Vessa.VessaDownloadCenter")
      .Method("StartDownload",
              [](VessaDownloadCenter& self, Text url, Text path, int64_t length, ProgressCallback progress,
                 OutcomeCallback outcome) { self.StartDownload(url, path, length, progress, outcome); })
      .Method("StartDownload",
              [](VessaDownloadCenter& self, Text url, Text path, int64_t length, Digest md5, ProgressCallback progress,
                 OutcomeCallback outcome) { self.StartDownload(url, path, length, 0, md5, progress, outcome); })
      .Method("StartDownload",
              [](VessaDownloadCenter& self, Text url, Text path, int64_t length, int32_t timeout, Digest md5,
                 ProgressCallback progress,
                 OutcomeCallback outcome) { self.StartDownload(url, path, length, timeout, md5, progress, outcome); })
      .Method("StopDownload", &VessaDownloadCenter::StopDownload)
      .Method("Update", &VessaDownloadCenter::Update);
}

}  // namespace

void PublishDownloads(Lua::Binder& binder) {
  PublishDownloaders(binder);
  // No constructor is published; scripts get the engine's own installer from the installer
  // property of Vessa.VessaEngine.
  binder.Class<VessaInstaller>("Vessa.VessaInstaller")
      .Property("isDone", &VessaInstaller::isDone)
      .Field("progress", &VessaInstaller::progress)
      .Field("error", &VessaInstaller::error)
      .Field("needReloadLuaFiles", &VessaInstaller::needReloadLuaFiles)
      .Field("onProgress", &VessaInstaller::onProgress)
      .Field("onComplete", &VessaInstaller::onComplete)
      .Method("Start", &VessaInstaller::Start)
      .Method("Stop", &VessaInstaller::Stop)
      .Method("Update", &VessaInstaller::Update);
  // Texts and byte arrays are both Lua strings, so the two hashes need separate names: under one
  // name the argument could not show which was meant.
  binder.Statics("Vessa.HashUtility")
      .Static("StringMD5", &HashUtility::StringMD5)
      .Static("BytesMD5", &HashUtility::BytesMD5)
      .Static("FileMD5", &HashUtility::FileMD5)
      .Static("FileMD5Async", &HashUtility::FileMD5Async)
      .Static("FileMD5Coroutine", &HashUtility::FileMD5Coroutine)
      .Static("ToString", &HashUtility::ToString);
}

}  // namespace Brask
