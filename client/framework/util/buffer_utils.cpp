/*
 * Packs numbers, flags and texts into byte strings, and joins or cuts such strings. The numeric
 * overloads share one loop that emits the low byte first.
 */
#include "client/framework/util/buffer_utils.h"

#include "client/framework/asset/load_manager.h"
#include "core/base/error.h"

namespace Brask::BufferUtils {
namespace {

std::string LittleEndian(uint64_t value, size_t size) {
  std::string bytes;
  // 258 in 2 bytes gives 02 01. A negative value arrives sign-extended and is cut to size, so -2
  // gives FE FF.
  for (; bytes.size() < size; value >>= 8) bytes += static_cast<char>(value);
  return bytes;
}

}  // namespace

std::string MergeBytes(std::span<const std::string> arrays) {
  std::string merged;
  for (const std::string& array : arrays) merged += array;
  return merged;
}

std::string GetBytes(std::string_view bytes, int32_t pos, int32_t count) {
  // Compares with what remains after `pos`, as the sum of `pos` and `count` could overflow.
  if (pos < 0 || count < 0 || count > Count(bytes) - pos) throw ArgumentError("The range lies outside the bytes");
  return std::string(bytes.substr(pos, count));
}

std::string GetBytes(int16_t value) { return LittleEndian(value, sizeof value); }
std::string GetBytes(int32_t value) { return LittleEndian(value, sizeof value); }
std::string GetBytes(uint64_t value) { return LittleEndian(value, sizeof value); }
std::string GetBytes(bool value) { return LittleEndian(value, 1); }
std::string GetBytes(char16_t character) { return LittleEndian(character, 1); }

// The text "ab" gives 02 00 00 00 61 62.
std::string AppendHeadBytes(std::string_view bytes) { return GetBytes(Count(bytes)).append(bytes); }

std::optional<std::string> LoadFileToBytes(const std::string& filepath) {
  return Vessa::VessaLoadManager::Instance().LoadFileBytesAsset(filepath);
}

}  // namespace Brask::BufferUtils
