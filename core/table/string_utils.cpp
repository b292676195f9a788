/*
 * Cuts texts at separators and converts pieces to numbers, independent of the locale. Trim and
 * Split give views into the caller's text, which must outlive them, while SplitToNonEmptyString
 * copies its pieces. SplitToInt leaves the judgement of each piece to ParseNumber.
 */
#include "core/table/string_utils.h"

#include <charconv>
#include <system_error>

namespace Brask::StringUtils {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  // What is left after the last separator is the last piece, so "a,,b" gives "a", "" and "b", and
  // an empty text gives one empty piece. The separator must not be empty, as it would be found at
  // 0 each time.
  for (size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + separator.size());
  }
  pieces.push_back(text);
  return pieces;
}

std::vector<std::string> SplitToNonEmptyString(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (const std::string_view piece : Split(text, {&separator, 1})) {
    if (!piece.empty()) pieces.emplace_back(piece);
  }
  return pieces;
}

std::vector<int32_t> SplitToInt(std::string_view text, char separator) {
  std::vector<int32_t> numbers;
  for (const std::string_view piece : Split(text, {&separator, 1})) {
    if (const auto number = ParseNumber<int32_t>(piece)) numbers.push_back(*number);
  }
  return numbers;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  text = Trim(text);
  // std::from_chars takes no plus sign, so it is dropped here. "+-5" keeps its plus and is
  // refused, where it would otherwise read as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  T number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number must use up the whole text, so "12x" gives nothing, and neither does a value out of
  // T's range.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The template's body is only in this file, so a further T needs a line here to link.
template std::optional<int32_t> ParseNumber(std::string_view);
template std::optional<uint32_t> ParseNumber(std::string_view);
template std::optional<int64_t> ParseNumber(std::string_view);
template std::optional<double> ParseNumber(std::string_view);

}  // namespace Brask::StringUtils
