/*
 * Finds the lines that meet a scroll window from cached running sums. The sums are valid up to
 * cleanIndex_: Set lowers that mark, and SumThrough raises it as LineAt's binary search asks for
 * sums. The search relies on sums that never fall, so sizes must not be negative.
 */
#include "client/ui/list/line_sizes.h"

#include <algorithm>

#include "core/base/checked.h"

namespace Brask {

void LineSizes::Reset(int32_t count) {
  sizes_.assign(static_cast<size_t>(std::max(count, 0)), 0.0f);
  ForgetSums();
}

void LineSizes::Grow(int32_t extra) {
  if (extra <= 0) return;
  sizes_.resize(sizes_.size() + static_cast<size_t>(extra), 0.0f);
  sums_.resize(sizes_.size(), 0.0f);
}

void LineSizes::ForgetSums() {
  sums_.assign(sizes_.size(), 0.0f);
  cleanIndex_ = -1;
}

float LineSizes::size(int32_t line) const { return At(sizes_, line); }

bool LineSizes::Set(int32_t line, float size) {
  float& stored = At(sizes_, line);
  if (stored == size) return false;
  stored = size;
  cleanIndex_ = std::min(cleanIndex_, line - 1);
  return true;
}

float LineSizes::SumThrough(int32_t line) {
  if (line < 0) return 0;
  // Called only for its bounds check, as sums_ is indexed unchecked below.
  At(sizes_, line);
  while (cleanIndex_ < line) {
    ++cleanIndex_;
    sums_[cleanIndex_] = sizes_[cleanIndex_] + (cleanIndex_ > 0 ? sums_[cleanIndex_ - 1] : 0.0f);
  }
  return sums_[line];
}

int32_t LineSizes::LineAt(float offset, int32_t start, int32_t end) {
  int32_t low = start;
  int32_t high = end;
  while (low < high) {
    const int32_t middle = (low + high) / 2;
    if (SumThrough(middle) >= offset) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

Halvard::Range LineSizes::Visible(float scroll, float paddingStart, float length, float extra) {
  if (empty()) return {};
  const float start = std::max(scroll - paddingStart, 0.0f);
  // At scroll 0 with padding 20, a window of 100 shows only 80 units of lines.
  const float hiddenStart = std::max(paddingStart - scroll, 0.0f);
  const float end = start + length - hiddenStart + extra;
  const int32_t first = LineAt(start);
  const int32_t last = LineAt(end);
  return {first, last - first + 1};
}

}  // namespace Brask
