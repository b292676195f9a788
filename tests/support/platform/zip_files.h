// Real zip archives for tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Brask {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Entries are names and contents; they are stored uncompressed, so a test can find and damage their bytes.
void WriteZip(const std::string& path, const ZipEntries& entries);

}  // namespace Brask
