// The sizes of the rows (or columns) of a virtualised list, and their running sums.
#pragma once

#include <cstdint>
#include <vector>

#include "client/ui/list/range.h"

namespace Brask {

// Each size holds the layout spacing before its line, except for line 0. The running sums are worked out only as far
// as they are asked for, and a changed size makes stale only the sums from it on.
class LineSizes {
 public:
  int32_t count() const { return static_cast<int32_t>(sizes_.size()); }
  bool empty() const { return sizes_.empty(); }

  // That many lines of size 0, with no valid sum.
  void Reset(int32_t count);
  // Appends lines of size 0; the sums already valid stay valid.
  void Grow(int32_t extra);
  // Keeps the sizes and drops every sum.
  void ForgetSums();

  // Raises an IndexError outside [0, count).
  float size(int32_t line) const;
  // The size of the line's own element: the spacing taken off again.
  float ElementSize(int32_t line, float spacing) const { return line >= 1 ? size(line) - spacing : size(line); }
  // The element's size with the spacing before it. True when the line's size changed.
  bool SetElementSize(int32_t line, float elementSize, float spacing) {
    return Set(line, line >= 1 ? elementSize + spacing : elementSize);
  }
  // True when the size changed.
  bool Set(int32_t line, float size);

  // The sum of the sizes of lines 0 to `line`; 0 for a line before the first.
  float SumThrough(int32_t line);
  float SumBefore(int32_t line) { return SumThrough(line - 1); }
  float total() { return SumThrough(count() - 1); }

  // The first line whose running sum reaches the offset, between the two lines; beyond the end, the last line.
  int32_t LineAt(float offset) { return LineAt(offset, 0, count() - 1); }
  int32_t LineAt(float offset, int32_t start, int32_t end);

  // The lines that meet a window of `length` at `scroll`, past `paddingStart`; `extra` reaches further at the end.
  // Empty while there are no lines.
  Halvard::Range Visible(float scroll, float paddingStart, float length, float extra = 0);

 private:
  std::vector<float> sizes_;
  std::vector<float> sums_;
  int32_t cleanIndex_ = -1;
};

}  // namespace Brask
