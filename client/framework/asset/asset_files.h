// The files by which the asset manager finds assets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/record/fields.h"

namespace Brask::Vessa {

namespace AssetConst {
inline constexpr const char* AssetBundleManifestFile = "StreamingAssets";
inline constexpr const char* AssetBundleExtension = "ab";
inline constexpr const char* AssetManifestFile = "AssetManifest.txt";
inline constexpr const char* VersionFile = "version.txt";
inline constexpr const char* GameConfigFile = "game_config.txt";
}  // namespace AssetConst

struct AssetRef {
  int32_t bundle = 0;  // Index into the manifest's bundles.
  int32_t dir = 0;     // Index into its dirs.
  std::string name;

  BRASK_FIELDS(bundle, dir, name)
};

// Which bundle holds each asset. Everything in it is lower case.
struct AssetManifest {
  std::vector<std::string> bundles;
  std::vector<std::string> dirs;
  std::vector<AssetRef> refs;

  BRASK_FIELDS(bundles, dirs, refs)

  // Logs each bundle of a manifest file that holds two assets of one file name; loading cannot tell those apart.
  static void Check(const std::string& path);
};

// What the last hot update left in the persistent data folder.
struct Version {
  std::string number;
  std::string assetsDir;  // Below the persistent data folder.
  std::string hotPatchMd5;
  std::string localUpdateMd5;

  BRASK_FIELDS(number, assetsDir, hotPatchMd5, localUpdateMd5)

  bool Validate() const { return !number.empty() && !assetsDir.empty(); }
  // True for equal texts, or when left is the larger at the first part that differs; so "1.2.1" is not above "1.2".
  // A part that is no number raises a DataError.
  static bool CompareVersion(const std::string& left, const std::string& right);
};

}  // namespace Brask::Vessa
