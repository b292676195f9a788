// Keys of table rows and their order.
#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Brask {

// Letters without case first, then lower before upper case. It needs no locale, and only identical texts are equal.
std::strong_ordering CompareKeyTexts(std::string_view a, std::string_view b);

// Orders a map by CompareKeyTexts.
struct KeyTextLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareKeyTexts(a, b) < 0; }
};

// The value of one key column: a number, or a text that it borrows.
struct TableKey {
  TableKey() = default;
  explicit TableKey(int64_t value) : number(value) {}
  explicit TableKey(std::string_view value) : text(value), isText(true) {}

  std::string ToString() const;

  std::strong_ordering operator<=>(const TableKey& other) const {
    return isText ? CompareKeyTexts(text, other.text) : number <=> other.number;
  }
  bool operator==(const TableKey& other) const = default;

  int64_t number = 0;
  std::string_view text;
  bool isText = false;
};

// All keys of a row, or the leading keys that name a group of rows.
using TableKeys = std::span<const TableKey>;

}  // namespace Brask
