// A first-in, first-out ring buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/world/container/ensure.h"
#include "core/base/checked.h"
#include "core/base/error.h"

namespace Brask {

// A queue that can also be read by index, counted from the oldest item.
template <class T>
class SimpleQueue {
 public:
  SimpleQueue() : SimpleQueue(kMinCapacity) {}
  explicit SimpleQueue(int32_t capacity) : _array(static_cast<size_t>(std::max(capacity, kMinCapacity))) {}

  int32_t count() const { return _used; }

  const T& operator[](int32_t idx) const {
    CheckIndex(idx);
    return _array[Slot(idx)];
  }

  void Enqueue(T item) {
    // Room has to be made first: in a full buffer `Slot(_used)` wraps round to the oldest item,
    // which the new one would overwrite.
    if (_used == Count(_array)) Grow();
    _array[Slot(_used++)] = std::move(item);
  }

  T Dequeue() {
    CheckNotEmpty();
    // Leaving an empty `T` behind makes the buffer let go of whatever the item held now, not when
    // the slot is next filled.
    T oldest = std::exchange(_array[_head], T{});
    _head = Slot(1);
    --_used;
    return oldest;
  }

  const T& Peek() const {
    CheckNotEmpty();
    return _array[_head];
  }

  const T& Last() const {
    CheckNotEmpty();
    return _array[Slot(_used - 1)];
  }

  void RemoveAt(int32_t idx) {
    CheckIndex(idx);
    // The gap is closed from the older side. Removing index 2 from A B C D moves B, then A, one
    // slot on, and `Dequeue` drops the vacated front, leaving A B D. The cost grows with `idx`.
    for (int32_t i = idx; i > 0; --i) _array[Slot(i)] = std::move(_array[Slot(i - 1)]);
    Dequeue();
  }

  // A null item is never found.
  int32_t IndexOf(const T& item) const {
    if constexpr (requires { item.operator->(); } || std::is_pointer_v<T>) {
      if (item == nullptr) return -1;
    }
    for (int32_t i = 0; i < _used; ++i) {
      if (_array[Slot(i)] == item) return i;
    }
    return -1;
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  std::vector<T> ToArray() const {
    std::vector<T> items;
    items.reserve(static_cast<size_t>(_used));
    for (int32_t i = 0; i < _used; ++i) items.push_back(_array[Slot(i)]);
    return items;
  }

  void Clear() {
    while (_used > 0) Dequeue();
    _head = 0;
  }

 private:
  static constexpr int32_t kMinCapacity = 4;

  // Wraps past the end of the buffer: with the head at 3 of 4 slots, index 2 is slot (3 + 2) % 4 =
  // 1.
  int32_t Slot(int32_t idx) const { return (_head + idx) % Count(_array); }

  void Grow() {
    // The oldest item must come to slot 0 before the resize, because a wrapped sequence would be
    // torn apart by the new modulus.
    std::rotate(_array.begin(), _array.begin() + _head, _array.end());
    _array.resize(_array.size() * 2);
    _head = 0;
  }

  void CheckIndex(int32_t idx) const {
    if (idx < 0 || idx >= _used)
      throw IndexError(AboutArgument("The queue does not contain an item at that index.", "idx"));
  }

  void CheckNotEmpty() const {
    if (_used == 0) throw StateError("The queue is empty.");
  }

  std::vector<T> _array;
  int32_t _used = 0;
  int32_t _head = 0;
};

}  // namespace Brask
