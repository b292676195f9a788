// Takes apart the argument texts that BRASK_FIELDS and BRASK_ENUM capture.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace Brask::NameList {

inline std::string_view TrimSpaces(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

// The comma-separated entries of `text`; a trailing comma adds none.
inline std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> entries;
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = std::min(text.find(',', begin), text.size());
    const std::string_view entry = TrimSpaces(text.substr(begin, end - begin));
    if (!entry.empty()) entries.push_back(entry);
    begin = end + 1;
  }
  return entries;
}

}  // namespace Brask::NameList
