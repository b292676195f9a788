// A set that remembers the order of insertion.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_set>

#include "battle/world/container/dynamic_array.h"

namespace Brask {

// Distinct items, read by index in the order they were added. The hash set only answers membership.
template <class T>
class IndexableSet {
 public:
  IndexableSet() = default;
  explicit IndexableSet(int32_t capacity) : _array(capacity) {}
  // Takes the items as given, repeats included.
  explicit IndexableSet(std::span<const T> items) : _hashset(items.begin(), items.end()), _array(items) {}

  int32_t count() const { return _array.count(); }
  const T& operator[](int32_t idx) const { return _array[idx]; }
  const T* begin() const { return _array.begin(); }
  const T* end() const { return _array.end(); }
  bool Contains(const T& item) const { return _hashset.contains(item); }

  void Add(const T& item) {
    if (_hashset.insert(item).second) _array.Add(item);
  }

  void AddRange(std::span<const T> items) {
    for (const T& item : items) Add(item);
  }

  bool Remove(T item) {
    if (_hashset.erase(item) == 0) return false;
    _array.Remove(item);
    return true;
  }

  void RemoveAt(int32_t index) {
    _hashset.erase(_array[index]);
    _array.RemoveAt(index);
  }

  // Takes the arguments of any `DynamicArray::Sort`.
  template <class... Args>
  void Sort(Args... args) {
    _array.Sort(args...);
  }

  void Clear() {
    _array.Clear();
    _hashset.clear();
  }

  void EnsureCapacity(int32_t capacity) { _array.EnsureCapacity(capacity); }

 private:
  std::unordered_set<T> _hashset;
  DynamicArray<T> _array;
};

}  // namespace Brask
