// Access to a number behind an untyped address, which may really hold an enumeration of that width.
#pragma once

#include <cstring>

namespace Brask {

template <class T>
T LoadRaw(const void* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

template <class T>
void StoreRaw(void* address, T value) {
  std::memcpy(address, &value, sizeof value);
}

}  // namespace Brask
