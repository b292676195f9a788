/*
 * Finds whole files on the file system or among the packaged assets, and manages plain folders. A
 * packaged name has the package prefix stripped and then put in front again, so a name with the
 * prefix and one without it lead to the same location.
 */
#include "client/framework/phone/file_utils.h"

#include <filesystem>

#include "client/framework/util/text.h"
#include "platform/files/files.h"
#include "platform/phone/java_bridge.h"
#include "platform/system/application.h"

namespace Brask {

FileUtilsAndroid::FileUtilsAndroid() {
  Engine::Java().Class("com.vostra.assetutils.AssetUtils")->Call("SetActivity", {Engine::Java().CurrentActivity()});
  prefixPath = Engine::Application().packagedAssetsPath + "/";
}

std::optional<std::string> FileUtilsAndroid::GetAssetsFile(const std::string& fileName) const {
  if (fileName.empty()) return std::nullopt;
  const std::string location = fileName.starts_with('/') ? fileName : PackagedLocation(fileName);
  return Engine::LocationExists(location) ? std::optional(Engine::ReadLocation(location)) : std::nullopt;
}

bool FileUtilsAndroid::IsFileExists(const std::string& fileName) const {
  // Unlike GetAssetsFile, this tries the name on the file system first, whether or not it begins
  // with "/".
  return Engine::FileExists(fileName) || Engine::LocationExists(PackagedLocation(fileName));
}

std::string FileUtilsAndroid::GetStreamingPathRelativePath(const std::string& fileName) const {
  return ReplaceAll(fileName, prefixPath, "");
}

bool FileUtils::PathExists(const std::string& path) const {
  std::error_code ignored;
  // With the error code, a path that can't be examined gives false instead of an exception.
  return std::filesystem::is_directory(path, ignored);
}

void FileUtils::CreateDirectory(const std::string& path) const { std::filesystem::create_directories(path); }

void FileUtils::DeleteDirectory(const std::string& path) const {
  // remove_all accepts a missing path silently and would also delete a plain file; this check
  // turns both into an error.
  if (!PathExists(path)) throw Error("There is no folder " + path);
  std::filesystem::remove_all(path);
}

}  // namespace Brask
