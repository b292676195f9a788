// Settings and replay files that hold one record as JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/record/json_format.h"

namespace Brask::JsonConfig {

// The whole file without a leading byte order mark. Raises a DataError when it cannot be read.
std::string ReadText(const std::string& path);

// Whether the text is the JSON value null.
bool IsNull(std::string_view json);

// Gives nothing for null, and raises a DataError for a text that is no such record.
template <class T>
std::optional<T> parse(std::string_view json) {
  if (IsNull(json)) return std::nullopt;
  return JsonSerialize::Deserialize<T>(json);
}

template <class T>
std::optional<T> parseFile(const std::string& path) {
  return parse<T>(ReadText(path));
}

template <class T>
std::string stringify(const T& record) {
  return JsonSerialize::Serialize(record);
}

}  // namespace Brask::JsonConfig
