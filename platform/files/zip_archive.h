// Reads zip archives. Entry names are taken as UTF-8, and a damaged archive or entry raises a DataError.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace Brask::Engine {

class ZipArchive {
 public:
  static ZipArchive Open(const std::string& path);
  static ZipArchive FromBytes(std::string bytes);

  // Folders count as entries; their names end with "/".
  int32_t entryCount() const;
  std::string NameOf(int32_t index) const;
  std::optional<int32_t> Find(const std::string& name) const;

  // The check sum is verified only after the last block.
  void ReadBlocks(int32_t index, const std::function<void(std::string_view)>& consume) const;
  std::string Read(int32_t index) const;

 private:
  std::shared_ptr<zip> archive_;
};

}  // namespace Brask::Engine
