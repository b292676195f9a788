// Records as JSON text, keyed by member name. docs/formats.md has the rules.
#pragma once

#include <string>
#include <string_view>

#include "core/record/record_type.h"

namespace Brask::JsonSerialize {

std::string SerializeValue(const ValueType& type, const void* value);

// Overwrites what `text` carries of `value`. Throws DataError, and leaves `value` partly filled.
void DeserializeValue(const ValueType& type, std::string_view text, void* value);

// T is a record, or anything else that a record can hold, such as a list of records.
template <class T>
std::string Serialize(const T& value) {
  return SerializeValue(TypeOf<T>(), &value);
}

template <class T>
T Deserialize(std::string_view text) {
  T value{};
  DeserializeValue(TypeOf<T>(), text, &value);
  return value;
}

}  // namespace Brask::JsonSerialize
