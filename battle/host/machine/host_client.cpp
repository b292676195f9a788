/*
 * Reads game files from one folder into memory and writes console lines to the standard log and
 * error streams.
 */
#include "battle/host/machine/host_client.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace Brask {

std::optional<Bytes> FolderHostClient::LoadFileToBytes(const std::string& path) {
  // Grid names come from a table, and must not lead out of the folder.
  const std::filesystem::path name(path);
  // The absolute test is needed because joining an absolute path with `/` discards gameFolder_.
  // The search compares whole path components, so "a/../b" is refused while "a..b" passes.
  if (name.is_absolute() || std::find(name.begin(), name.end(), "..") != name.end()) return std::nullopt;

  std::error_code error;
  const auto size = std::filesystem::file_size(gameFolder_ / name, error);
  if (error) return std::nullopt;
  Bytes content(size);
  std::ifstream file(gameFolder_ / name, std::ios::binary);
  // An empty file reads zero bytes and gives empty content, not nothing.
  if (!file.read(reinterpret_cast<char*>(content.data()), std::ssize(content))) return std::nullopt;
  return content;
}

void FolderHostClient::ConsoleLog(const std::string& line) { std::clog << line << '\n'; }

void FolderHostClient::ConsoleError(const std::string& line) { std::cerr << "error: " << line << '\n'; }

}  // namespace Brask
