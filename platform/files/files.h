// Whole files, in the file system and inside the application package.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Brask::Engine {

inline constexpr std::string_view kFileUrlPrefix = "file://";
// "jar:file:///data/base.apk!/assets/a.txt" is an entry of a zip package.
inline constexpr std::string_view kPackageUrlPrefix = "jar:file://";

// True for a regular file only.
bool FileExists(const std::string& path);
// These two raise an Error that names the file.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);

bool IsFileUrl(std::string_view location);
// A location is a path or one of the two kinds of URL.
bool LocationExists(const std::string& location);
std::string ReadLocation(const std::string& location);

// Whether a relative path, joined to a folder, names that folder or something below it.
bool StaysInside(const std::string& relativePath);

}  // namespace Brask::Engine
