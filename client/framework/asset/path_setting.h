// Where a file is read from: the hot-update folders first, then the installed asset packs, then the package.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/framework/util/singleton.h"

namespace Brask::Vessa {

class PathSetting : public Singleton<PathSetting> {
 public:
  void Initialize();
  void AddAssetPackName(const std::string& packName);
  // Both take a folder below the persistent data folder, and raise an ArgumentError for one that leaves it.
  void SetExternalAssetDir(const std::string& dir, bool clearOld);
  void InsertExternalAssetDir(const std::string& dir, int32_t index);

  std::string FullPathForFileName(const std::string& fileName);
  std::optional<std::string> ExternalAssetPathForFileName(const std::string& fileName) const;
  std::string GetInteralAssetPath(const std::string& fileName) const;

  std::string persistentDataPath;
  std::string streamingDataPath;
  std::string externalAssetPath;  // The hot-update folder.
  std::string internalAssetPath;
  std::string internalFilePath;  // Open to the scripts; nothing sets it.
  std::string versionFilePath;
  std::string fullPath;  // The last result of FullPathForFileName.

 private:
  std::string BelowPersistentData(const std::string& dir) const;

  std::vector<std::string> mSearchPaths;
  std::vector<std::string> mAssetPackNames;
};

}  // namespace Brask::Vessa
