/*
 * Resolves text cells, which refer to a shared string block, and raises the error for cells
 * outside their row.
 */
#include "core/table/config_parse.h"

#include <algorithm>

#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask::ConfigParse {

void ThrowOutside(size_t position, size_t size) {
  throw DataError(Format("The table cell at byte {0} lies outside the {1} bytes of its row", position, size));
}

std::string_view TextAt(std::span<const uint8_t> stringBlock, int32_t length, int32_t offset) {
  const std::string_view block(reinterpret_cast<const char*>(stringBlock.data()), stringBlock.size());
  // The offset is capped because substr throws beyond the end. In a block of 10 bytes, offset 8
  // and length 5 give 2 bytes.
  return block.substr(std::min<size_t>(std::max(offset, 0), block.size()), std::max(length, 0));
}

std::string_view GetString(std::span<const uint8_t> bytes, size_t position, std::span<const uint8_t> stringBlock) {
  // The length comes first, then the offset.
  return TextAt(stringBlock, GetInt(bytes, position), GetInt(bytes, position + sizeof(int32_t)));
}

}  // namespace Brask::ConfigParse
