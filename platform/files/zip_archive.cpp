/*
 * Reads zip archives from a path or from memory through libzip. Find turns a name into an index,
 * by which entries are then read; Read gathers the blocks that ReadBlocks hands out. Copies of a
 * ZipArchive share one libzip handle, which closes with the last of them.
 */
#include "platform/files/zip_archive.h"

#include <zip.h>

#include <array>

#include "core/base/error.h"

namespace Brask::Engine {

ZipArchive ZipArchive::Open(const std::string& path) {
  zip_t* const opened = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
  if (!opened) throw DataError("Not a readable zip archive: " + path);
  ZipArchive archive;
  archive.archive_.reset(opened, zip_discard);
  return archive;
}

ZipArchive ZipArchive::FromBytes(std::string bytes) {
  // libzip reads from this buffer without copying it, so the bytes need a fixed address that
  // outlives the handle.
  const auto kept = std::make_shared<std::string>(std::move(bytes));
  zip_source_t* const source =
      kept->empty() ? nullptr : zip_source_buffer_create(kept->data(), kept->size(), 0, nullptr);
  zip_t* const opened = source ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr;
  if (!opened) {
    // A failed open leaves the source with the caller; after a successful one the archive owns it.
    // Null is accepted here.
    zip_source_free(source);
    throw DataError("Not a readable zip archive");
  }
  ZipArchive archive;
  // The captured pointer keeps the bytes alive until the handle has been closed.
  archive.archive_.reset(opened, [kept](zip_t* closing) { zip_discard(closing); });
  return archive;
}

int32_t ZipArchive::entryCount() const { return static_cast<int32_t>(zip_get_num_entries(archive_.get(), 0)); }

std::string ZipArchive::NameOf(int32_t index) const {
  // The raw flag gives the name as stored, and Find compares with the same flag, so a name from
  // here can be looked up again.
  const char* const name = zip_get_name(archive_.get(), index, ZIP_FL_ENC_RAW);
  if (!name) throw DataError(zip_strerror(archive_.get()));
  return name;
}

std::optional<int32_t> ZipArchive::Find(const std::string& name) const {
  const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_ENC_RAW);
  return index < 0 ? std::nullopt : std::optional(static_cast<int32_t>(index));
}

void ZipArchive::ReadBlocks(int32_t index, const std::function<void(std::string_view)>& consume) const {
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_.get(), index, 0), zip_fclose);
  if (!file) throw DataError(NameOf(index) + ": " + zip_strerror(archive_.get()));
  std::array<char, 2048> block;
  // Zero ends the entry, while a failure is negative and so still enters the loop. Blocks already
  // consumed by then cannot be taken back.
  while (const zip_int64_t count = zip_fread(file.get(), block.data(), block.size())) {
    if (count < 0) throw DataError(NameOf(index) + ": " + zip_file_strerror(file.get()));
    // The view holds only during the call, because the next read overwrites the block.
    consume({block.data(), static_cast<size_t>(count)});
  }
}

std::string ZipArchive::Read(int32_t index) const {
  std::string bytes;
  ReadBlocks(index, [&bytes](std::string_view block) { bytes += block; });
  return bytes;
}

}  // namespace Brask::Engine
