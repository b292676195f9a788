/*
 * Takes the system for Windows if a folder C: or D: exists, and picks the path separator by that.
 */
#include "core/system/os_utils.h"

#include <filesystem>
#include <system_error>

namespace Brask::OSUtils {
namespace {

bool FolderExists(const char* path) {
  // With an error code the lookup does not throw; a failure counts as no folder.
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

}  // namespace

OSType Init() {
  static const OSType m_osType = FolderExists("C:") || FolderExists("D:") ? OSType::Windows : OSType::Linux;
  return m_osType;
}

bool IsWindows() { return Init() == OSType::Windows; }

std::string_view GetFilePathSeparator() { return IsWindows() ? "\\" : "/"; }

}  // namespace Brask::OSUtils
