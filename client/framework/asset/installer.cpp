/*
 * Builds a folder from the files of an optional old one and the entries of an archive. Start
 * checks the archive and counts the work, then each Update copies or writes files until its time
 * slice is used up, with mWriteCount as the position kept between frames. An exception on the way
 * is logged and ends the run as failed. Success and failure both end in Finish.
 */
#include "client/framework/asset/installer.h"

#include <fstream>

#include "client/framework/asset/asset_log.h"
#include "client/framework/asset/vessa_engine.h"
#include "core/base/error.h"
#include "platform/files/files.h"
#include "platform/system/clock.h"

namespace Brask::Vessa {

namespace fs = std::filesystem;

void VessaInstaller::Start(const std::string& zipFile, const std::string& saveDir,
                           const std::optional<std::string>& oldDir, ProgressCallback progressCallback,
                           OutcomeCallback outcomeCallback) {
  *this = {};
  mIsDone = false;
  onProgress = std::move(progressCallback);
  onComplete = std::move(outcomeCallback);
  mSaveDir = saveDir;
  try {
    Prepare(zipFile, oldDir);
  } catch (const std::exception& failure) {
    return Fail(failure);
  }
  // With nothing to copy or unpack, the outcome is reported before Start returns.
  if (mTotalCount == 0) Finish(true);
}

void VessaInstaller::Prepare(const std::string& zipFile, const std::optional<std::string>& oldDir) {
  fs::create_directories(mSaveDir);
  mZipStream = Engine::ZipArchive::Open(zipFile);
  for (int32_t index = 0; index < mZipStream->entryCount(); ++index) {
    // All names are checked before the first file is written, so one bad name fails the run with
    // no file placed.
    const std::string name = mZipStream->NameOf(index);
    if (!Engine::StaysInside(name)) throw DataError("The archive entry " + name + " lies outside the target folder");
  }
  if (oldDir && !oldDir->empty()) {
    mOldDir = *oldDir;
    for (const auto& entry : fs::recursive_directory_iterator(mOldDir)) {
      if (entry.is_regular_file()) mOldFiles.push_back(entry.path());
    }
  }
  mTotalCount = mZipStream->entryCount() + Count(mOldFiles);
}

void VessaInstaller::Update() {
  if (mIsDone) return;
  try {
    WorkForOneSlice();
  } catch (const std::exception& failure) {
    return Fail(failure);
  }
  // A progress callback may have stopped the run during the slice, so the count alone does not
  // prove success.
  if (!mIsDone && mWriteCount == mTotalCount) Finish(true);
}

void VessaInstaller::WorkForOneSlice() {
  const int64_t start = Engine::Time().stopwatch();
  while (!mIsDone && mWriteCount < mTotalCount &&
         Engine::Time().stopwatch() - start < VessaEngine::Statics().MaxTimeSlice) {
    CopyOrWriteFile();
  }
}

void VessaInstaller::CopyOrWriteFile() {
  // One counter runs through both lists: with 3 old files and 2 entries, counts 0 to 2 copy, and
  // counts 3 and 4 write entries 0 and 1.
  mWriteCount < Count(mOldFiles) ? CopyOldFile(mOldFiles[mWriteCount]) : WriteEntry(mWriteCount - Count(mOldFiles));
  ++mWriteCount;
  progress = static_cast<float>(mWriteCount) / mTotalCount;
  // Called through a copy, because the callback may call Stop, which clears onProgress while it
  // still runs.
  if (const auto callback = onProgress) callback(progress);
}

void VessaInstaller::CopyOldFile(const fs::path& file) const {
  const fs::path target = mSaveDir / file.lexically_relative(mOldDir);
  fs::create_directories(target.parent_path());
  fs::copy_file(file, target, fs::copy_options::overwrite_existing);
}

// The entry is written beside its target and then renamed, so that a corrupt one never replaces a good file.
void VessaInstaller::WriteEntry(int32_t index) {
  constexpr std::string_view kScriptEnding = ".lua";
  const std::string name = mZipStream->NameOf(index);
  const fs::path target = mSaveDir / name;
  fs::create_directories(target.parent_path());
  // An entry such as "ui/" names a folder, which the line above has created.
  if (!target.has_filename()) return;

  const fs::path draft = target.string() + ".installing";
  try {
    std::ofstream file(draft, std::ios::binary);
    mZipStream->ReadBlocks(index, [&file](std::string_view block) { file << block; });
    // The flush brings a failed write to light before the rename.
    if (!file.flush()) throw Error("Cannot write " + target.string());
    fs::rename(draft, target);
  } catch (const std::exception&) {
    fs::remove(draft);
    throw;
  }
  if (name.ends_with(kScriptEnding)) needReloadLuaFiles.push_back(name.substr(0, name.size() - kScriptEnding.size()));
}

void VessaInstaller::Fail(const std::exception& failure) {
  XLog::LogError(failure.what());
  Stop();
}

void VessaInstaller::Stop() {
  needReloadLuaFiles.clear();
  Finish(false);
}

// The outcome callback is taken out and called last, so it may call Start again, and a second
// Finish reports to nobody. Files already written stay.
void VessaInstaller::Finish(bool success) {
  mIsDone = true;
  mOldFiles.clear();
  mZipStream.reset();
  onProgress = nullptr;
  if (const auto callback = std::exchange(onComplete, nullptr)) callback(success);
}

}  // namespace Brask::Vessa
