// The optional upper bounds of the tables.
#pragma once

#include <concepts>

namespace Brask {

// The value, but at most `cap`. A cap of 0 or less is none.
template <std::signed_integral Value, std::signed_integral Cap>
constexpr Value CapIfPositive(Value value, Cap cap) {
  return cap > 0 && cap < value ? static_cast<Value>(cap) : value;
}

}  // namespace Brask
