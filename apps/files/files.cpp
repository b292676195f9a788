/*
 * Moves whole files to and from byte arrays, and builds record reading and writing on top of that.
 * The extension picks the codec in both directions, so a record has to be read back under the same
 * kind of name. Stream failures and decoder errors both end in Fail, which throws and so never
 * returns to its caller.
 */
#include "apps/files/files.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/base/error.h"
#include "core/base/format.h"
#include "core/record/json_format.h"
#include "core/record/wire_format.h"

namespace Brask::Files {
namespace {

bool IsJson(const std::filesystem::path& path) { return path.extension() == ".json"; }

// The result is a view into `content`, so the bytes have to outlive it. Only a mark at the very
// start is dropped.
std::string_view WithoutByteOrderMark(const Bytes& content) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

}  // namespace

void Fail(const std::filesystem::path& path, std::string_view reason) {
  throw DataError(Format("{0}: {1}", path.string(), reason));
}

Bytes Read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail(path, std::strerror(errno));

  // In blocks, because a pipe has no size.
  Bytes content;
  std::array<char, 1 << 16> block;
  // The last block usually comes up short, which fails the stream although bytes arrived; gcount()
  // saves them. 70000 bytes come as 65536 and then 4464, and the next read gives 0 and ends the
  // loop.
  while (file.read(block.data(), block.size()) || file.gcount() > 0) {
    content.insert(content.end(), block.begin(), block.begin() + file.gcount());
  }
  if (file.bad()) Fail(path, std::strerror(errno));
  return content;
}

void Write(const std::filesystem::path& path, std::span<const uint8_t> content) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(content.data()), std::ssize(content));
  // Closing flushes the buffer, so an error that shows up only then is still seen by the test
  // below.
  file.close();
  if (!file) Fail(path, std::strerror(errno));
}

void ReadRecord(const std::filesystem::path& path, const ValueType& type, void* record) {
  const Bytes content = Read(path);
  if (content.empty()) Fail(path, "the file is empty");
  try {
    if (IsJson(path)) return JsonSerialize::DeserializeValue(type, WithoutByteOrderMark(content), record);
    BinSerialize::DeserializeClass(type, content, record);
  } catch (const Error& error) {
    Fail(path, error.what());
  }
}

void WriteRecord(const std::filesystem::path& path, const ValueType& type, const void* record) {
  if (!IsJson(path)) return Write(path, BinSerialize::SerializeClass(type, record));
  const std::string text = JsonSerialize::SerializeValue(type, record) + '\n';
  Write(path, Bytes(text.begin(), text.end()));
}

}  // namespace Brask::Files
