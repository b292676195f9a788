// The base of everything that the engine owns, and the weak handle by which it is held.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/base/checked.h"

namespace Brask::Engine {

class Object;

namespace Detail {

// Shared by an object and its handles; it outlives the object.
struct Lifeline {
  Object* object = nullptr;
  int32_t id = 0;
};
using LifelinePtr = std::shared_ptr<Lifeline>;

// While a tree is being cloned, the lifeline of the copy of an object inside it; otherwise the same lifeline.
const LifelinePtr& Remapped(const LifelinePtr& lifeline);

}  // namespace Detail

enum HideFlags : uint32_t { kHidden = 1, kNotSaved = 2, kNotEditable = 4 };

// A destroyed object reads as none through its handles at once, but its memory lasts until the end of the frame, so
// plain references and pointers stay safe within a callback. Anything kept longer is a Handle.
class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  // Never 0 or -1, and never reused.
  int32_t id() const { return lifeline_->id; }
  bool destroyed() const { return lifeline_->object != this; }
  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  uint32_t hideFlags = 0;

 protected:
  Object();
  // The copy has an identity of its own.
  Object(const Object& other);

  // Lets go of what the object holds, while its handles still reach it.
  virtual void TearDown() {}

 private:
  template <class T>
  friend class Handle;
  friend class Runtime;
  friend class SceneObject;
  friend void DestroyImmediate(Object& object);

  Detail::LifelinePtr lifeline_;
  std::string name_;
  bool dying_ = false;
};

// A weak reference that reads as none once its object is destroyed; -> and * then raise a NullError.
// When a component is cloned, its handles to objects inside the cloned tree point at the copies.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  template <std::derived_from<T> U>
  Handle(U& object) : lifeline_(static_cast<const Object&>(object).lifeline_) {}
  template <std::derived_from<T> U>
  Handle(U* object) : Handle(object ? Handle(*object) : Handle()) {}
  template <std::derived_from<T> U>
  Handle(Ptr<U> object) : Handle(object.get()) {}
  template <class U>
  requires(!std::same_as<U, T> && std::derived_from<U, T>) Handle(const Handle<U>& other)
      : lifeline_(other.lifeline_) {}
  Handle(const Handle& other) : lifeline_(Detail::Remapped(other.lifeline_)) {}
  Handle(Handle&&) noexcept = default;
  Handle& operator=(const Handle&) = default;
  Handle& operator=(Handle&&) noexcept = default;

  T* get() const { return lifeline_ ? static_cast<T*>(lifeline_->object) : nullptr; }
  Ptr<T> ptr() const { return get(); }
  T* operator->() const { return ptr().operator->(); }
  T& operator*() const { return *ptr(); }
  explicit operator bool() const { return lifeline_ && lifeline_->object; }
  template <class U>
  requires std::derived_from<T, U>
  operator Ptr<U>() const { return get(); }

  // The object's id, also after its destruction; 0 for a handle that never had one.
  int32_t id() const { return lifeline_ ? lifeline_->id : 0; }

  template <class U>
  Ptr<U> As() const {
    return dynamic_cast<U*>(get());
  }

  // Handles of destroyed objects equal none, and so one another.
  template <class U>
  bool operator==(const Handle<U>& other) const {
    return static_cast<const Object*>(get()) == other.get();
  }
  template <class U>
  bool operator==(Ptr<U> other) const {
    return static_cast<const Object*>(get()) == other.get();
  }
  bool operator==(const Object* other) const { return get() == other; }

 private:
  template <class U>
  friend class Handle;

  Detail::LifelinePtr lifeline_;
};

template <std::derived_from<Object> T>
Handle(T&) -> Handle<T>;
template <std::derived_from<Object> T>
Handle(T*) -> Handle<T>;

// Marks a member as run-time state: the clone of its component starts with a fresh one.
template <class T>
struct Transient : T {
  Transient() = default;
  Transient(const Transient&) : T() {}
  Transient& operator=(const Transient&) = default;
  template <class Value = T>
  requires(!std::same_as<std::remove_cvref_t<Value>, Transient>) Transient& operator=(Value&& value) {
    T::operator=(std::forward<Value>(value));
    return *this;
  }
};

template <class T>
requires std::is_scalar_v<T>
struct Transient<T> {
  Transient() = default;
  Transient(const Transient&) {}
  Transient& operator=(const Transient&) = default;
  Transient& operator=(T newValue) {
    value = newValue;
    return *this;
  }
  operator T() const { return value; }

  T value{};
};

namespace Detail {
Object& Adopt(std::unique_ptr<Object> object);
}

// Makes an asset, such as a material or a texture. It lives until it is destroyed or the engine ends.
template <std::derived_from<Object> T, class... Args>
T& Create(Args&&... args) {
  return static_cast<T&>(Detail::Adopt(std::make_unique<T>(std::forward<Args>(args)...)));
}

// At the end of the frame in which the delay, in game seconds, has passed. None is ignored.
void Destroy(const Handle<Object>& object, float delay = 0);
void DestroyImmediate(Object& object);

// Every live object, oldest first.
void ForEachObject(const std::function<void(Object&)>& visit);

template <std::derived_from<Object> T>
int32_t LiveCount() {
  int32_t count = 0;
  ForEachObject([&count](Object& object) {
    if constexpr (std::is_same_v<T, Object>) {
      ++count;
    } else {
      count += dynamic_cast<T*>(&object) != nullptr;
    }
  });
  return count;
}

}  // namespace Brask::Engine
