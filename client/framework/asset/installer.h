// Unpacks an archive of updated assets, a slice of the work in each frame.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/framework/asset/downloader.h"
#include "platform/files/zip_archive.h"

namespace Brask::Vessa {

class VessaInstaller {
 public:
  // The files of oldDir are copied first, so that the archive's replace them.
  void Start(const std::string& zipFile, const std::string& saveDir, const std::optional<std::string>& oldDir,
             ProgressCallback onProgress, OutcomeCallback onComplete);
  void Update();
  // Reports failure.
  void Stop();
  bool isDone() const { return mIsDone; }

  float progress = 0;
  std::optional<std::string> error;  // For the scripts; the installer logs its failures instead.
  ProgressCallback onProgress;
  OutcomeCallback onComplete;
  std::vector<std::string> needReloadLuaFiles;  // The unpacked scripts, without ".lua".

 private:
  void Prepare(const std::string& zipFile, const std::optional<std::string>& oldDir);
  void WorkForOneSlice();
  void CopyOrWriteFile();
  void CopyOldFile(const std::filesystem::path& file) const;
  void WriteEntry(int32_t index);
  void Fail(const std::exception& failure);
  void Finish(bool success);

  bool mIsDone = true;
  int32_t mTotalCount = 0;
  int32_t mWriteCount = 0;
  std::optional<Engine::ZipArchive> mZipStream;
  std::vector<std::filesystem::path> mOldFiles;
  std::filesystem::path mSaveDir;
  std::filesystem::path mOldDir;
};

}  // namespace Brask::Vessa
