// Integer arithmetic with a defined result for every operand, the same on every processor.
#pragma once

#include <concepts>
#include <limits>
#include <type_traits>

namespace Brask {

// a / b toward zero, in the wider of the two types. x / 0 is 0, and the minimum / -1 wraps to itself.
template <std::integral A, std::integral B>
constexpr std::common_type_t<A, B> Div(A a, B b) {
  using Result = std::common_type_t<A, B>;
  if (b == 0) return 0;
  if constexpr (std::is_signed_v<Result> && std::is_signed_v<B>) {
    if (b == -1) return static_cast<Result>(0 - static_cast<std::make_unsigned_t<Result>>(a));
  }
  return static_cast<Result>(a) / static_cast<Result>(b);
}

// The remainder that goes with Div: x % 0 is x.
template <std::integral A, std::integral B>
constexpr std::common_type_t<A, B> Rem(A a, B b) {
  using Result = std::common_type_t<A, B>;
  if (b == 0) return a;
  if constexpr (std::is_signed_v<Result> && std::is_signed_v<B>) {
    if (b == -1) return 0;
  }
  return static_cast<Result>(a) % static_cast<Result>(b);
}

// Truncates toward zero. Values beyond the range give its ends, and not-a-number gives 0.
template <std::integral To, std::floating_point From>
constexpr To SaturateCast(From value) {
  using Limits = std::numeric_limits<To>;
  if (value != value) return 0;
  if (value >= static_cast<From>(Limits::max())) return Limits::max();
  if (value <= static_cast<From>(Limits::min())) return Limits::min();
  return static_cast<To>(value);
}

// The number behind an enumerator.
template <class Enum>
requires std::is_enum_v<Enum>
constexpr std::underlying_type_t<Enum> ToInt(Enum value) { return static_cast<std::underlying_type_t<Enum>>(value); }

}  // namespace Brask
