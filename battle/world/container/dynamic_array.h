// The reusable scratch list of the navigation code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/base/checked.h"
#include "core/containers/list_sort.h"

namespace Brask {

// An ordered list that keeps its storage when cleared. An index is checked against the storage, not the count:
// a spare slot reads as the default value.
template <class T>
class DynamicArray {
 public:
  DynamicArray() = default;
  explicit DynamicArray(int32_t capacity) { EnsureCapacity(capacity); }
  explicit DynamicArray(std::span<const T> source) : _items(source.begin(), source.end()), _used(Count(_items)) {}

  int32_t count() const { return _used; }
  int32_t capacity() const { return Count(_items); }

  T& operator[](int32_t idx) { return At(_items, idx); }
  const T& operator[](int32_t idx) const { return At(_items, idx); }

  T* begin() { return _items.data(); }
  T* end() { return _items.data() + _used; }
  const T* begin() const { return _items.data(); }
  const T* end() const { return _items.data() + _used; }

  void Add(T item) {
    if (_used == capacity()) EnsureCapacity(std::max(_used, 1) * 2);
    _items[_used++] = std::move(item);
  }

  // `source` must not be a view of this array.
  void AddRange(std::span<const T> source) {
    EnsureCapacity(_used + static_cast<int32_t>(source.size()));
    for (const T& item : source) _items[_used++] = item;
  }

  template <class Predicate>
  int32_t IndexOfFirst(Predicate predicate) const {
    const T* found = std::find_if(begin(), end(), predicate);
    return found == end() ? -1 : static_cast<int32_t>(found - begin());
  }
  template <class Predicate>
  bool ContainsAny(Predicate predicate) const {
    return IndexOfFirst(predicate) >= 0;
  }
  int32_t IndexOf(const T& item) const {
    return IndexOfFirst([&](const T& other) { return other == item; });
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  bool Remove(const T& item) {
    const int32_t index = IndexOf(item);
    if (index >= 0) RemoveAt(index);
    return index >= 0;
  }

  void RemoveAt(int32_t index) {
    Reorder(index, _used - 1);
    _items[--_used] = T{};
  }

  // Moves one item; all others keep their relative order.
  void Reorder(int32_t fromIdx, int32_t toIdx) {
    std::span<T> used(begin(), end());
    T* from = &At(used, fromIdx);
    T* to = &At(used, toIdx);
    if (from < to) {
      std::rotate(from, from + 1, to + 1);
    } else {
      std::rotate(to, from, from + 1);
    }
  }

  void Clear() {
    std::fill(begin(), end(), T{});
    _used = 0;
  }

  // Unstable, with the depth budget of the whole storage. `compare(x, y)` is below 0 when x comes first. A range is
  // cut to the used entries.
  template <class Comparison>
  void Sort(int32_t index, int32_t length, Comparison compare) {
    if (index < 0 || index > _used) ThrowIndex(index, _used);
    if (length < 0) ThrowIndex(length, _used);
    ListSort(std::span<T>(begin() + index, static_cast<size_t>(std::min(length, _used - index))), capacity(), compare);
  }
  template <class Comparison>
  void Sort(Comparison compare) {
    Sort(0, _used, compare);
  }
  void Sort(int32_t index, int32_t length) { Sort(index, length, Compare<T>); }
  void Sort() { Sort(0, _used); }

  void EnsureCapacity(int32_t wanted) {
    if (capacity() < wanted) _items.resize(static_cast<size_t>(wanted));
  }

  std::string ToString() const { return "DynamicArray, count: " + std::to_string(_used); }

 private:
  std::vector<T> _items;
  int32_t _used = 0;
};

}  // namespace Brask
