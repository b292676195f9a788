#include "core/system/os_utils.h"

#include <filesystem>
#include <system_error>

namespace Brask::OSUtils {
namespace {

bool FolderExists(const char* path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

}  // namespace

OSType Init() {
  static const OSType osType = FolderExists("C:") || FolderExists("D:") ? OSType::Windows : OSType::Linux;
  return osType;
}

bool IsWindows() { return Init() == OSType::Windows; }

std::string_view GetFilePathSeparator() { return IsWindows() ? "\\" : "/"; }

}  // namespace Brask::OSUtils
