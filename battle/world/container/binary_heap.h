// The heaps of the navigation code. Their tie rules decide which of two equally good paths is found.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/world/container/ensure.h"
#include "core/base/checked.h"
#include "core/base/error.h"
#include "core/containers/list_sort.h"

namespace Brask {

// A heap with its highest-ranked item on top. `Comparer(x, y)` is above 0 when x outranks y.
// An item stays below an equal parent, and of two equal children the right one rises.
template <class T, class Comparer>
class BinaryHeap {
 public:
  explicit BinaryHeap(int32_t capacity, Comparer comparer = {})
      : _heap(static_cast<size_t>(std::max(capacity, kMinCapacity))), _comparer(std::move(comparer)) {}

  int32_t count() const { return _used; }
  int32_t capacity() const { return Count(_heap); }
  bool hasNext() const { return _used > 0; }

  const T& Peek() const {
    if (_used == 0) throw StateError("The Heap is empty, Peek cannot be called on an empty heap");
    return _heap[0];
  }

  void Add(T item) {
    if (_used == capacity()) Resize();
    _heap[_used] = std::move(item);
    ReheapifyUp(_used++);
  }

  // Takes out the top.
  T Remove() {
    if (_used == 0) throw StateError("The Heap is empty, Remove cannot be called on an empty heap");
    return RemoveAt(0);
  }

  // Takes out the item at a storage index.
  T RemoveAt(int32_t idx) {
    if (idx < 0 || idx >= _used) throw IndexError(AboutArgument(kBadIndex, "idx"));
    T removed = std::move(_heap[idx]);
    T last = std::exchange(_heap[--_used], T{});
    if (idx == _used) return removed;
    _heap[idx] = std::move(last);
    if (ReheapifyDown(idx) == idx) ReheapifyUp(idx);
    return removed;
  }

  // These two give the default value when nothing matches.
  T Remove(const T& item) {
    return RemoveIf([&](const T& other) { return other == item; });
  }
  template <class Predicate>
  T RemoveIf(Predicate predicate) {
    for (int32_t i = 0; i < _used; ++i) {
      if (predicate(_heap[i])) return RemoveAt(i);
    }
    return T{};
  }

  // Restores the order after an item's rank has risen or fallen.
  void ReheapifyUpFrom(const T& item) {
    if (const int32_t idx = Find(item, 1); idx > 0) ReheapifyUp(idx);
  }
  void ReheapifyDownFrom(const T& item) {
    if (const int32_t idx = Find(item, 0); idx >= 0) ReheapifyDown(idx);
  }
  void ReheapifyDownFromIndex(int32_t childIdx) {
    if (childIdx < 0 || childIdx >= capacity()) throw IndexError(AboutArgument(kBadIndex, "childIdx"));
    ReheapifyDown(childIdx);
  }

  void Resize() { Resize(capacity() * 2); }
  void Resize(int32_t newCapacity) {
    if (_used < newCapacity) _heap.resize(static_cast<size_t>(newCapacity));
  }

  void Clear() {
    std::fill_n(_heap.begin(), _used, T{});
    _used = 0;
  }

 private:
  static constexpr int32_t kMinCapacity = 4;
  static constexpr const char* kBadIndex = "Specified index is outside the valid range.";

  int32_t Find(const T& item, int32_t first) const {
    for (int32_t i = first; i < _used; ++i) {
      if (_heap[i] == item) return i;
    }
    return -1;
  }

  void ReheapifyUp(int32_t idx) {
    T item = std::move(_heap[idx]);
    while (idx > 0) {
      const int32_t parent = (idx - 1) / 2;
      if (_comparer(item, _heap[parent]) <= 0) break;
      _heap[idx] = std::move(_heap[parent]);
      idx = parent;
    }
    _heap[idx] = std::move(item);
  }

  // Returns where the item came to rest.
  int32_t ReheapifyDown(int32_t idx) {
    T item = std::move(_heap[idx]);
    for (int32_t child = 2 * idx + 1; child < _used; child = 2 * idx + 1) {
      if (child + 1 < _used && _comparer(_heap[child], _heap[child + 1]) <= 0) ++child;
      if (_comparer(item, _heap[child]) >= 0) break;
      _heap[idx] = std::move(_heap[child]);
      idx = child;
    }
    _heap[idx] = std::move(item);
    return idx;
  }

  int32_t _used = 0;
  std::vector<T> _heap;
  Comparer _comparer;
};

// Which priority leaves a queue first.
enum class QueueType { Min, Max };

// A priority queue whose equal priorities leave in the order they entered.
template <class T>
class PriorityQueueFifo {
 public:
  PriorityQueueFifo(int32_t capacity, QueueType type) : _heap(capacity, Comparer{type}) {}

  int32_t count() const { return _heap.count(); }
  bool hasNext() const { return _heap.hasNext(); }

  void Enqueue(T item, int32_t priority) { _heap.Add({std::move(item), priority, _entryIdx++}); }
  T Dequeue() { return _heap.Remove().item; }
  void Clear() { _heap.Clear(); }

 private:
  struct QueueItemFifo {
    T item{};
    int32_t priority = 0;
    int32_t entryOrder = 0;
  };

  struct Comparer {
    QueueType type;

    int32_t operator()(const QueueItemFifo& x, const QueueItemFifo& y) const {
      if (x.priority == y.priority) return Compare(y.entryOrder, x.entryOrder);
      return type == QueueType::Max ? Compare(x.priority, y.priority) : Compare(y.priority, x.priority);
    }
  };

  BinaryHeap<QueueItemFifo, Comparer> _heap;
  int32_t _entryIdx = 0;
};

}  // namespace Brask
