/*
 * Turns a file name into a path by probing an ordered list of external folders, then the named
 * asset packs, then falling back to the package folder. Initialize sets the base paths that the
 * other methods build on and empties both lists, so it has to run first. List order is precedence:
 * the first folder or pack that holds the file wins.
 */
#include "client/framework/asset/path_setting.h"

#include "client/framework/asset/asset_files.h"
#include "core/containers/list.h"
#include "platform/files/assets.h"
#include "platform/files/files.h"
#include "platform/system/application.h"

namespace Brask::Vessa {

void PathSetting::Initialize() {
  mSearchPaths.clear();
  mAssetPackNames.clear();
  persistentDataPath = Engine::Application().persistentDataPath;
  streamingDataPath = Engine::Application().packagedAssetsPath;
  // BelowPersistentData reads persistentDataPath, so this has to follow its assignment.
  versionFilePath = BelowPersistentData(AssetConst::VersionFile);
  internalAssetPath = streamingDataPath;
}

void PathSetting::AddAssetPackName(const std::string& packName) {
  if (!Contains(mAssetPackNames, packName)) mAssetPackNames.push_back(packName);
}

void PathSetting::SetExternalAssetDir(const std::string& dir, bool clearOld) {
  externalAssetPath = BelowPersistentData(dir);
  // Without clearOld the new folder goes last, and folders already listed win for a name they
  // share.
  if (clearOld) mSearchPaths.clear();
  mSearchPaths.push_back(externalAssetPath);
}

void PathSetting::InsertExternalAssetDir(const std::string& dir, int32_t index) {
  // An index equal to the size is valid and appends: with two folders, 0 to 2 are accepted.
  if (index < 0 || index > Count(mSearchPaths)) ThrowIndex(index, mSearchPaths.size());
  mSearchPaths.insert(mSearchPaths.begin() + index, BelowPersistentData(dir));
}

std::string PathSetting::FullPathForFileName(const std::string& fileName) {
  // Any text starts with the empty text, so without the emptiness test an unset persistentDataPath
  // would make each name pass as a full path.
  if (Engine::IsFileUrl(fileName) || (!persistentDataPath.empty() && fileName.starts_with(persistentDataPath))) {
    return fullPath = fileName;
  }
  const auto external = ExternalAssetPathForFileName(fileName);
  return fullPath = external ? *external : GetInteralAssetPath(fileName);
}

std::optional<std::string> PathSetting::ExternalAssetPathForFileName(const std::string& fileName) const {
  for (const std::string& folder : mSearchPaths) {
    if (Engine::FileExists(folder + "/" + fileName)) return folder + "/" + fileName;
  }
  return std::nullopt;
}

std::string PathSetting::GetInteralAssetPath(const std::string& fileName) const {
  const auto& installed = Engine::Assets().assetPacks;
  for (const std::string& packName : mAssetPackNames) {
    const auto pack = installed.find(packName);
    if (pack != installed.end() && Engine::LocationExists(pack->second + "/" + fileName))
      return pack->second + "/" + fileName;
  }
  // No existence test here, so a file found nowhere still gets a path.
  return internalAssetPath + "/" + fileName;
}

std::string PathSetting::BelowPersistentData(const std::string& dir) const {
  if (!Engine::StaysInside(dir)) throw ArgumentError("The folder " + dir + " is not below the persistent data folder");
  return persistentDataPath + "/" + dir;
}

}  // namespace Brask::Vessa
