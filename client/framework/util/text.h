// Small operations on UTF-8 texts.
#pragma once

#include <string>
#include <string_view>

namespace Brask {

// These change ASCII letters only.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// What follows the last separator; the whole text when there is none.
std::string AfterLast(std::string_view text, char separator);
std::string_view WithoutByteOrderMark(std::string_view text);

// Scripts count positions in 16-bit characters. What is malformed becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view text);

}  // namespace Brask
