// Builds byte arrays, held in strings. Numbers are little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/time/date_time.h"

namespace Brask::BufferUtils {

std::string MergeBytes(std::span<const std::string> arrays);
// Raises an ArgumentError for a range outside the array.
std::string GetBytes(std::string_view bytes, int32_t pos, int32_t count);

std::string GetBytes(int16_t value);
std::string GetBytes(int32_t value);
std::string GetBytes(uint64_t value);
std::string GetBytes(bool value);
// Its low 8 bits.
std::string GetBytes(char16_t character);

// The length as 4 bytes, then the bytes.
std::string AppendHeadBytes(std::string_view bytes);
inline std::string GetBytes(const std::string& text) { return AppendHeadBytes(text); }
inline std::string GetBytes(const DateTime& time) { return GetBytes(time.ToString()); }

// Through the asset manager, and so on the main thread only.
std::optional<std::string> LoadFileToBytes(const std::string& filepath);

}  // namespace Brask::BufferUtils
