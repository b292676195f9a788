// Composite formatting: Format("{0} hit {1,7} for {2:D3}", a, b, c).
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Brask {

// A type prints itself through a ToString member or a free ToString function in its namespace.
template <class T>
concept HasToStringMember = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string_view>;
};

template <class T>
concept HasToStringFunction = requires(const T& value) {
  { ToString(value) } -> std::convertible_to<std::string_view>;
};

// One argument of a format call. Texts are borrowed, so it must not outlive the call.
class FormatArg {
 public:
  using Value = std::variant<std::string_view, std::string, int64_t, uint64_t, float, double>;

  template <class T>
  FormatArg(const T& value) : value_(Convert(value)) {}
  // An absent value prints as nothing.
  template <class T>
  FormatArg(const std::optional<T>& value) : value_(value ? Convert(*value) : Value{}) {}

  const Value& value() const { return value_; }

 private:
  template <class T>
  static Value Convert(const T& value) {
    if constexpr (std::same_as<T, bool>) {
      return std::string_view(value ? "True" : "False");
    } else if constexpr (std::same_as<T, char>) {
      return std::string(1, value);
    } else if constexpr (std::signed_integral<T>) {
      return int64_t{value};
    } else if constexpr (std::unsigned_integral<T>) {
      return uint64_t{value};
    } else if constexpr (std::floating_point<T>) {
      return value;
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
      return std::string_view(value);
    } else if constexpr (HasToStringMember<T>) {
      return std::string(value.ToString());
    } else if constexpr (HasToStringFunction<T>) {
      return std::string(ToString(value));
    } else {
      static_assert(std::is_enum_v<T>, "This type has no ToString");
      return static_cast<int64_t>(value);
    }
  }

  Value value_;
};

// Replaces each "{index[,width][:style]}"; "{{" and "}}" are braces. Arguments may be unused or repeated.
// A width counts characters, and a negative one pads on the right. Number styles: Dn, Xn, xn, Fn and pictures such
// as "000.000" or "0.##". Gives nothing when the text is malformed or names an argument that is not there.
std::optional<std::string> TryFormatArgs(std::string_view text, std::span<const FormatArg> args);

// As TryFormatArgs, but a text that cannot be formatted comes back as it is, so that logging never raises.
std::string FormatArgs(std::string_view text, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view text, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatArgs(text, list);
}

}  // namespace Brask
