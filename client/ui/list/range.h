// A run of rows or columns: the first one and how many.
#pragma once

#include <cstdint>

namespace Brask::Halvard {

struct Range {
  int32_t from = 0;
  int32_t count = 0;

  bool operator==(const Range&) const = default;
};

namespace RangeExtensions {

constexpr int32_t Last(const Range& range) { return range.from + range.count - 1; }
constexpr bool Contains(const Range& range, int32_t line) {
  return range.from <= line && line < range.from + range.count;
}

}  // namespace RangeExtensions
}  // namespace Brask::Halvard

// The grid and the horizontal list reach the same functions under their own namespace.
namespace Brask::UIControl {

using Halvard::Range;

namespace RangeExtensions {
using Halvard::RangeExtensions::Contains;
using Halvard::RangeExtensions::Last;
}  // namespace RangeExtensions

}  // namespace Brask::UIControl
