// The stack that paths are made of.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "battle/world/container/ensure.h"
#include "core/base/checked.h"
#include "core/base/error.h"

namespace Brask {

// A stack whose items can all be read; index 0 is the top.
template <class T>
class StackWithLookAhead {
 public:
  StackWithLookAhead() = default;
  explicit StackWithLookAhead(int32_t capacity) {
    _array.reserve(static_cast<size_t>(std::max(capacity, kMinCapacity)));
  }

  int32_t count() const { return Count(_array); }

  const T& operator[](int32_t idx) const { return PeekFront(idx); }
  const T& PeekFront(int32_t index) const { return _array[count() - 1 - Checked(index)]; }
  const T& PeekBack(int32_t index) const { return _array[Checked(index)]; }

  void Push(T item) { _array.push_back(std::move(item)); }

  T Pop() {
    CheckNotEmpty();
    T top = std::move(_array.back());
    _array.pop_back();
    return top;
  }

  const T& Peek() const {
    CheckNotEmpty();
    return _array.back();
  }

  // The bottom.
  const T& Last() const {
    CheckNotEmpty();
    return _array.front();
  }

  // Puts the items under the existing ones, `items[0]` at the very bottom.
  void Append(std::span<const T> items) { _array.insert(_array.begin(), items.begin(), items.end()); }

  // Drops items from the top.
  void Truncate(int32_t itemsToRemove) {
    _array.erase(_array.end() - std::clamp(itemsToRemove, 0, count()), _array.end());
  }

  void Clear() { _array.clear(); }

 protected:
  std::vector<T> _array;  // From the bottom up.

 private:
  static constexpr int32_t kMinCapacity = 4;

  int32_t Checked(int32_t idx) const {
    if (idx < 0 || idx >= count())
      throw IndexError(AboutArgument("The stack does not contain an item at that index.", "idx"));
    return idx;
  }

  void CheckNotEmpty() const {
    if (_array.empty()) throw StateError("The stack is empty.");
  }
};

}  // namespace Brask
