/*
 * Packs name and content pairs into a new zip file, replacing an old one, and throws when it
 * cannot be opened or completed.
 */
#include "tests/support/platform/zip_files.h"

#include <zip.h>

#include <filesystem>

#include "core/base/error.h"

namespace Brask {

void WriteZip(const std::string& path, const ZipEntries& entries) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  zip_t* const archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  if (!archive) throw Error("Cannot create " + path);
  for (const auto& [name, content] : entries) {
    // libzip keeps a pointer to the content and reads it in zip_close, so the entries must stay
    // unchanged until then.
    const auto index =
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, content.data(), content.size(), 0), 0);
    zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) throw Error("Cannot write " + path);
}

}  // namespace Brask
