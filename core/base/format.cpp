/*
 * Turns a text with numbered placeholders and a list of arguments into a finished string.
 * TryFormatArgs walks the text from brace to brace, copies what lies between, and takes a
 * placeholder through ParsePlaceholder, FormatValue and AppendPadded in turn. A malformed
 * placeholder ends the walk with an empty optional, which FormatArgs replaces with the raw text.
 * Nothing is kept between calls.
 */
#include "core/base/format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Brask {
namespace {

// Language files supply format texts, so a width must not be able to ask for gigabytes.
constexpr int kMaxWidth = 1000;

// Width 0 means no padding. The style is a view into the format text and is valid no longer than
// that text.
struct Placeholder {
  int index = 0;
  int width = 0;
  std::string_view style;
};

std::optional<int> ParseNumber(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12a", an empty text and a value too large for int fail here.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < -kMaxWidth || value > kMaxWidth) return std::nullopt;
  return value;
}

std::optional<Placeholder> ParsePlaceholder(std::string_view text) {
  Placeholder placeholder;
  // The style is cut off first, so that a comma inside it is not taken for the width: "1,7:D3"
  // gives index 1, width 7 and style "D3".
  if (const size_t colon = text.find(':'); colon != text.npos) {
    placeholder.style = text.substr(colon + 1);
    text = text.substr(0, colon);
  }
  if (const size_t comma = text.find(','); comma != text.npos) {
    const auto width = ParseNumber(text.substr(comma + 1));
    if (!width) return std::nullopt;
    placeholder.width = *width;
    text = text.substr(0, comma);
  }
  const auto index = ParseNumber(text);
  if (!index || *index < 0) return std::nullopt;
  placeholder.index = *index;
  return placeholder;
}

// The number after the style letter: with fallback 2, "F" gives 2 and "F0" gives 0. A negative one
// becomes 0. The style must not be empty, or substr raises.
int StyleDigits(std::string_view style, int fallback) {
  return std::max(ParseNumber(style.substr(1)).value_or(fallback), 0);
}

// In a picture, "0" is a digit that always shows and "#" one that shows unless it is a trailing zero.
std::string FormatPicture(double value, std::string_view picture) {
  const size_t point = std::min(picture.find('.'), picture.size());
  const std::string_view fraction = picture.substr(std::min(point + 1, picture.size()));
  const size_t wholeDigits = std::count(picture.begin(), picture.begin() + point, '0');
  const size_t fixedDecimals = std::count(fraction.begin(), fraction.end(), '0');

  // Rounds to as many decimals as the picture has places, then trims zeros back to the fixed ones.
  // Under "0.##" 1.5 becomes "1.50" and then "1.5"; under "000.000" it ends as "001.500".
  std::string digits = fmt::format("{:.{}f}", std::abs(value), fraction.size());
  const size_t wholeLength = std::min(digits.find('.'), digits.size());
  while (digits.size() > wholeLength + 1 + fixedDecimals && digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
  if (wholeLength < wholeDigits) digits.insert(0, wholeDigits - wholeLength, '0');
  // A value that rounds to zero loses its sign: -0.001 under "0.##" gives "0", not "-0".
  const bool negative = value < 0 && digits.find_first_not_of("0.") != digits.npos;
  return negative ? "-" + digits : digits;
}

template <class Number>
std::string FormatNumber(Number value, std::string_view style) {
  if constexpr (std::is_floating_point_v<Number>) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  }
  const char kind = style.empty() ? 'G' : style.front();
  if (kind == 'F' || kind == 'f') return fmt::format("{:.{}f}", static_cast<double>(value), StyleDigits(style, 2));
  if (kind == '0' || kind == '#') return FormatPicture(static_cast<double>(value), style);
  if constexpr (std::is_integral_v<Number>) {
    const int digits = StyleDigits(style.empty() ? "G" : style, 0);
    // The width given to fmt includes the sign, so one more place keeps the digit count: -5 with
    // D3 gives "-005".
    const int signLength = std::cmp_less(value, 0) ? 1 : 0;
    if (kind == 'D' || kind == 'd') return fmt::format("{:0{}}", value, digits + signLength);
    // The cast shows a negative number in 64-bit two's complement, so -1 gives sixteen F digits.
    if (kind == 'X') return fmt::format("{:0{}X}", static_cast<uint64_t>(value), digits);
    if (kind == 'x') return fmt::format("{:0{}x}", static_cast<uint64_t>(value), digits);
  }
  return fmt::format("{}", value);
}

std::string FormatValue(const FormatArg& arg, std::string_view style) {
  return std::visit(
      [style]<class T>(const T& value) {
        if constexpr (std::is_arithmetic_v<T>) {
          return FormatNumber(value, style);
        } else {
          return std::string(value);
        }
      },
      arg.value());
}

void AppendPadded(std::string& out, std::string_view text, int width) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the others counts code points
  // rather than bytes.
  const auto startsCharacter = [](char byte) { return (byte & 0xC0) != 0x80; };
  const int64_t length = std::count_if(text.begin(), text.end(), startsCharacter);
  const auto padding = static_cast<size_t>(std::max<int64_t>(std::abs(width) - length, 0));
  if (width > 0) out.append(padding, ' ');
  out += text;
  if (width < 0) out.append(padding, ' ');
}

}  // namespace

std::optional<std::string> TryFormatArgs(std::string_view text, std::span<const FormatArg> args) {
  std::string out;
  for (size_t brace = text.find_first_of("{}"); brace != text.npos; brace = text.find_first_of("{}")) {
    out += text.substr(0, brace);
    text.remove_prefix(brace);
    if (text.starts_with("{{") || text.starts_with("}}")) {
      out += text.front();
      text.remove_prefix(2);
      continue;
    }
    const size_t close = text.find('}');
    // The position is 0 for a lone closing brace and npos for an opening one without a match.
    if (close == 0 || close == text.npos) return std::nullopt;
    const auto placeholder = ParsePlaceholder(text.substr(1, close - 1));
    if (!placeholder || std::cmp_greater_equal(placeholder->index, args.size())) return std::nullopt;
    AppendPadded(out, FormatValue(args[placeholder->index], placeholder->style), placeholder->width);
    text.remove_prefix(close + 1);
  }
  out += text;
  return out;
}

std::string FormatArgs(std::string_view text, std::span<const FormatArg> args) {
  auto formatted = TryFormatArgs(text, args);
  return formatted ? std::move(*formatted) : std::string(text);
}

}  // namespace Brask
