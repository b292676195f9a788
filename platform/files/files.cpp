/*
 * Tests, reads and writes whole files, given as a plain path, a file URL or an entry of a zip
 * package. The location functions first try to split the string into package and entry; if that
 * fails, they strip the file prefix and use the plain-file functions. A package is opened anew on
 * each call, and nothing is kept between calls.
 */
#include "platform/files/files.h"

#include <filesystem>
#include <fstream>

#include "core/base/error.h"
#include "platform/files/zip_archive.h"

namespace Brask::Engine {
namespace {

struct PackageEntry {
  std::string package;
  std::string name;
};

std::optional<PackageEntry> AsPackageEntry(const std::string& location) {
  const size_t separator = location.find("!/");
  if (!location.starts_with(kPackageUrlPrefix) || separator == location.npos) return std::nullopt;
  return PackageEntry{location.substr(kPackageUrlPrefix.size(), separator - kPackageUrlPrefix.size()),
                      location.substr(separator + 2)};
}

std::string AsPath(const std::string& location) {
  return location.starts_with(kFileUrlPrefix) ? location.substr(kFileUrlPrefix.size()) : location;
}

}  // namespace

bool FileExists(const std::string& path) {
  std::error_code ignored;
  // The overload with an error code turns a failed query into false instead of an exception.
  return std::filesystem::is_regular_file(path, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // On some systems a folder opens as a stream too, hence the second test.
  if (!file || !FileExists(path)) throw Error("Cannot open " + path);
  std::string bytes(std::filesystem::file_size(path), '\0');
  if (!file.read(bytes.data(), bytes.size())) throw Error("Cannot read " + path);
  return bytes;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  // Flushing inside the condition brings out errors of buffered data, which the stream's
  // destructor would swallow.
  if (!std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size()).flush())
    throw Error("Cannot write " + path);
}

bool IsFileUrl(std::string_view location) {
  return location.starts_with(kPackageUrlPrefix) || location.starts_with(kFileUrlPrefix);
}

bool LocationExists(const std::string& location) {
  const auto entry = AsPackageEntry(location);
  if (!entry) return FileExists(AsPath(location));
  try {
    return ZipArchive::Open(entry->package).Find(entry->name).has_value();
  } catch (const DataError&) {
    // A package that cannot be opened counts as one without the entry.
    return false;
  }
}

std::string ReadLocation(const std::string& location) {
  const auto entry = AsPackageEntry(location);
  if (!entry) return ReadFile(AsPath(location));
  const ZipArchive package = ZipArchive::Open(entry->package);
  const auto index = package.Find(entry->name);
  if (!index) throw Error("Cannot open " + location);
  return package.Read(*index);
}

bool StaysInside(const std::string& relativePath) {
  // Normalising moves any ".." that is left to the front, so the first part decides: "a/../b"
  // becomes "b" and passes, "a/../../b" becomes "../b" and fails. A rooted path would replace the
  // folder when joined to it.
  const std::filesystem::path path = std::filesystem::path(relativePath).lexically_normal();
  return relativePath.find('\0') == relativePath.npos && !path.has_root_path() &&
         (path.empty() || *path.begin() != "..");
}

}  // namespace Brask::Engine
