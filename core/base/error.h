// The exceptions by which bad data stops one battle, load or script call, but never the process.
#pragma once

#include <stdexcept>

namespace Brask {

// Base of every error that Brask raises. It is caught and logged at the host's, Lua's or the SDK's boundary.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Something absent was used.
class NullError : public Error {
 public:
  using Error::Error;
};

// An index or a key is not in its container.
class IndexError : public Error {
 public:
  using Error::Error;
};

// An argument is outside what the operation accepts.
class ArgumentError : public Error {
 public:
  using Error::Error;
};

// The operation is not possible in the object's present state.
class StateError : public Error {
 public:
  using Error::Error;
};

// A file, record or text is damaged.
class DataError : public Error {
 public:
  using Error::Error;
};

}  // namespace Brask
