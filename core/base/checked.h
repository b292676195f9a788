// Pointers and indexing that raise an Error where the built-in forms would crash.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace Brask {

[[noreturn]] void ThrowNull();
[[noreturn]] void ThrowIndex(int64_t index, size_t size);
[[noreturn]] void ThrowMissingKey();

// A pointer that may be null and owns nothing. It has no ordering: nothing may depend on an address.
template <class T>
class Ptr {
 public:
  constexpr Ptr() = default;
  constexpr Ptr(std::nullptr_t) {}
  constexpr Ptr(T* pointer) : pointer_(pointer) {}
  template <class U>
  requires std::convertible_to<U*, T*>
  constexpr Ptr(Ptr<U> other) : pointer_(other.get()) {}

  constexpr T& operator*() const { return *operator->(); }
  constexpr T* operator->() const {
    if (!pointer_) ThrowNull();
    return pointer_;
  }
  constexpr T* get() const { return pointer_; }
  constexpr explicit operator bool() const { return pointer_ != nullptr; }

  template <class U>
  constexpr bool operator==(Ptr<U> other) const {
    return pointer_ == other.get();
  }
  constexpr bool operator==(const T* other) const { return pointer_ == other; }

 private:
  T* pointer_ = nullptr;
};

// A counted pointer that may be null. Copy it to a local before a call that may drop the holder's copy.
template <class T>
class Shared {
 public:
  constexpr Shared() = default;
  constexpr Shared(std::nullptr_t) {}
  template <class U>
  requires std::convertible_to<U*, T*> Shared(std::shared_ptr<U> pointer) : pointer_(std::move(pointer)) {}
  template <class U>
  requires std::convertible_to<U*, T*> Shared(const Shared<U>& other) : pointer_(other.shared()) {}

  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!pointer_) ThrowNull();
    return pointer_.get();
  }
  T* get() const { return pointer_.get(); }
  const std::shared_ptr<T>& shared() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  void reset() { pointer_.reset(); }

  template <class U>
  bool operator==(const Shared<U>& other) const {
    return get() == other.get();
  }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::shared_ptr<T> pointer_;
};

template <class T, class... Args>
Shared<T> MakeShared(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

// The length of a container as the rules count it.
template <class Container>
constexpr int32_t Count(const Container& container) {
  return static_cast<int32_t>(std::size(container));
}

// The element of a list or array at an index that comes from a table, a record or the network.
template <class List>
constexpr decltype(auto) At(List&& list, int64_t index) {
  if (static_cast<uint64_t>(index) >= std::size(list)) ThrowIndex(index, std::size(list));
  return list[static_cast<size_t>(index)];
}

// The value of an optional member that a rule reads untested.
template <class T>
constexpr T& Required(std::optional<T>& value) {
  if (!value) ThrowNull();
  return *value;
}

template <class T>
constexpr const T& Required(const std::optional<T>& value) {
  if (!value) ThrowNull();
  return *value;
}

}  // namespace Brask

template <class T>
struct std::hash<Brask::Ptr<T>> {
  size_t operator()(Brask::Ptr<T> pointer) const { return std::hash<T*>{}(pointer.get()); }
};

template <class T>
struct std::hash<Brask::Shared<T>> {
  size_t operator()(const Brask::Shared<T>& pointer) const { return std::hash<T*>{}(pointer.get()); }
};
