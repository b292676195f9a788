// The containers that keep a physics step free of allocation.
#pragma once

#include <cstdint>
#include <deque>
#include <queue>
#include <vector>

#include "core/base/checked.h"

namespace Brask {

// Candidates and query results. Clearing keeps the storage.
template <class T>
using PhysicsBuffer = std::vector<T*>;

// A list whose items hold their own slot, in the member Slot. Removing one moves the last item into the gap.
template <class T, int32_t T::*Slot = &T::Index>
class CheapList {
 public:
  explicit CheapList(int32_t capacity) { values_.reserve(capacity); }

  int32_t Count() const { return Brask::Count(values_); }
  T& operator[](int32_t slot) const { return *values_[slot]; }
  const std::vector<T*>& values() const { return values_; }

  void Add(T& value) {
    value.*Slot = Count();
    values_.push_back(&value);
  }

  void Remove(const T& value) {
    const int32_t slot = value.*Slot;
    T*& gap = At(values_, slot);
    gap = values_.back();
    gap->*Slot = slot;
    values_.pop_back();
  }

  void Clear() { values_.clear(); }

 private:
  std::vector<T*> values_;
};

// A source of reusable objects. T has Reset() and a member Pool, which is set while the object is handed out.
template <class T>
class IPhysicsPool {
 public:
  virtual ~IPhysicsPool() = default;

  virtual T& Allocate() = 0;
  virtual void Deallocate(T& object) = 0;
};

// Owns what it creates, at stable addresses, and hands out the object freed last.
template <class T, class Derived = T>
class PhysicsPool final : public IPhysicsPool<T> {
 public:
  PhysicsPool() = default;
  PhysicsPool(const PhysicsPool&) = delete;
  PhysicsPool& operator=(const PhysicsPool&) = delete;

  Derived& Allocate() override {
    if (freeList.empty()) freeList.push_back(&objects.emplace_back());
    Derived& object = *freeList.back();
    freeList.pop_back();
    object.Pool = this;
    object.Reset();
    return object;
  }

  // The object must be a Derived.
  void Deallocate(T& object) override {
    object.Reset();
    object.Pool = nullptr;
    freeList.push_back(static_cast<Derived*>(&object));
  }

  // A new, empty pool of the same kind.
  PhysicsPool Clone() const { return {}; }

 private:
  std::deque<Derived> objects;
  std::vector<Derived*> freeList;
};

// Giving objects back to whichever pool they came from.
namespace PhysicsPools {

template <class T>
void Free(T& object) {
  object.Pool->Deallocate(object);
}

template <class T>
void SafeReplace(Ptr<T>& destination, Ptr<T> object) {
  if (destination) Free(*destination);
  destination = object;
}

template <class T>
void DrainQueue(std::queue<T*>& queue) {
  for (; !queue.empty(); queue.pop()) Free(*queue.front());
}

}  // namespace PhysicsPools
}  // namespace Brask
