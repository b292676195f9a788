// Searching and editing lists by value and by index, keeping their order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/base/checked.h"

namespace Brask {

// The position of the first equal element, or -1.
template <class List, class Value>
constexpr int32_t IndexOf(const List& list, const Value& value) {
  const auto found = std::find(std::begin(list), std::end(list), value);
  return found == std::end(list) ? -1 : static_cast<int32_t>(found - std::begin(list));
}

template <class List, class Value>
constexpr bool Contains(const List& list, const Value& value) {
  return IndexOf(list, value) >= 0;
}

template <class T>
void RemoveAt(std::vector<T>& list, int64_t index) {
  if (static_cast<uint64_t>(index) >= list.size()) ThrowIndex(index, list.size());
  list.erase(list.begin() + index);
}

// Removes the first equal element and tells whether there was one.
template <class T, class Value>
bool Remove(std::vector<T>& list, const Value& value) {
  const int32_t index = IndexOf(list, value);
  if (index >= 0) RemoveAt(list, index);
  return index >= 0;
}

}  // namespace Brask
