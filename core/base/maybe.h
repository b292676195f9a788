// An optional value for state that rules read without testing it first.
#pragma once

#include <optional>
#include <string>

#include "core/base/checked.h"

namespace Brask {

// A std::optional whose `->` and `*` raise an Error when it is empty, as those of Ptr do.
template <class T>
class Maybe : public std::optional<T> {
 public:
  using std::optional<T>::optional;
  using std::optional<T>::operator=;

  T& operator*() { return Required<T>(*this); }
  const T& operator*() const { return Required<T>(*this); }
  T* operator->() { return &**this; }
  const T* operator->() const { return &**this; }

  // An absent value prints as nothing.
  std::string ToString() const { return *this ? (*this)->ToString() : std::string(); }
};

}  // namespace Brask
