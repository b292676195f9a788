// Whole files, from the file system or from inside the application package.
#pragma once

#include <optional>
#include <string>

#include "client/framework/util/singleton.h"

namespace Brask {

// A name that begins with "/" is a path; any other lies among the packaged assets, and may begin with their location.
class FileUtilsAndroid : public Singleton<FileUtilsAndroid> {
 public:
  // Registers the activity with the Java side's asset utility.
  FileUtilsAndroid();

  std::optional<std::string> GetAssetsFile(const std::string& fileName) const;
  bool IsFileExists(const std::string& fileName) const;
  std::string GetStreamingPathRelativePath(const std::string& fileName) const;

 private:
  std::string PackagedLocation(const std::string& fileName) const {
    return prefixPath + GetStreamingPathRelativePath(fileName);
  }

  std::string prefixPath;
};

class FileUtils : public Singleton<FileUtils> {
 public:
  std::optional<std::string> GetFileBytes(const std::string& filePath) const {
    return FileUtilsAndroid::Instance().GetAssetsFile(filePath);
  }
  bool FileExists(const std::string& filePath) const { return FileUtilsAndroid::Instance().IsFileExists(filePath); }

  // These three are about folders of the file system.
  bool PathExists(const std::string& path) const;
  void CreateDirectory(const std::string& path) const;
  // With everything below it.
  void DeleteDirectory(const std::string& path) const;
};

}  // namespace Brask
