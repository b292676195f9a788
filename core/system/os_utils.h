// A guess at the operating system, made once from the drives that exist.
#pragma once

#include <string_view>

namespace Brask {

enum class OSType { None = 0, Windows = 1, Linux = 2 };

namespace OSUtils {

OSType Init();
bool IsWindows();
std::string_view GetFilePathSeparator();

}  // namespace OSUtils
}  // namespace Brask
