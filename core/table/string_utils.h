// Cutting texts into pieces and numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brask::StringUtils {

constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Without the white space at both ends.
std::string_view Trim(std::string_view text);

// Every piece between separators, empty ones too.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator);

std::vector<std::string> SplitToNonEmptyString(std::string_view text, char separator);

// The pieces that are 32-bit integers; the others are dropped.
std::vector<int32_t> SplitToInt(std::string_view text, char separator);

// A decimal number with an optional sign and white space around it. T is int32_t, uint32_t, int64_t or double.
template <class T>
std::optional<T> ParseNumber(std::string_view text);

}  // namespace Brask::StringUtils
