// Counted objects that are passed by reference and shared again by whoever stores them.
#pragma once

#include <concepts>
#include <memory>

#include "core/base/checked.h"

namespace Brask {

// The base of such an object. It is made with MakeShared, and never copied because its holders see each other's writes.
class Shareable : public std::enable_shared_from_this<Shareable> {
 public:
  Shareable(const Shareable&) = delete;
  Shareable& operator=(const Shareable&) = delete;

 protected:
  Shareable() = default;
  ~Shareable() = default;
};

// One more owner of the object. Raises when it was not made with MakeShared.
template <std::derived_from<Shareable> T>
Shared<T> Share(T& object) {
  const auto owner = object.weak_from_this().lock();
  if (!owner) ThrowNull();
  return std::shared_ptr<T>(owner, &object);
}

// None for none.
template <std::derived_from<Shareable> T>
Shared<T> Share(Ptr<T> object) {
  return object ? Share(*object) : nullptr;
}

}  // namespace Brask
