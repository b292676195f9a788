// Decodes single cells of a binary table file. A cell that is not wholly inside `bytes` raises a DataError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/table/columns.h"

namespace Brask {

constexpr size_t CellWidth(CellType type) { return type == CellType::Int || type == CellType::UInt ? 4 : 8; }

namespace ConfigParse {

[[noreturn]] void ThrowOutside(size_t position, size_t size);

inline uint32_t GetUint(std::span<const uint8_t> bytes, size_t position) {
  if (position + sizeof(uint32_t) > bytes.size()) ThrowOutside(position, bytes.size());
  const uint8_t* cell = bytes.data() + position;
  return uint32_t{cell[0]} | uint32_t{cell[1]} << 8 | uint32_t{cell[2]} << 16 | uint32_t{cell[3]} << 24;
}

inline int32_t GetInt(std::span<const uint8_t> bytes, size_t position) {
  return static_cast<int32_t>(GetUint(bytes, position));
}

inline int64_t GetLong(std::span<const uint8_t> bytes, size_t position) {
  const uint64_t low = GetUint(bytes, position);
  const uint64_t high = GetUint(bytes, position + sizeof(uint32_t));
  return static_cast<int64_t>(high << 32 | low);
}

// As much of the named stretch as the block has; a negative length or offset counts as 0.
std::string_view TextAt(std::span<const uint8_t> stringBlock, int32_t length, int32_t offset);

// Follows the text reference at `position` into the string block.
std::string_view GetString(std::span<const uint8_t> bytes, size_t position, std::span<const uint8_t> stringBlock);

}  // namespace ConfigParse
}  // namespace Brask
