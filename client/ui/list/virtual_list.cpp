/*
 * Turns a scroll offset into the range of lines that should have elements, and keeps the offset,
 * the content's length and the two placeholders in step. Scrolling enters through the listener
 * that OnEnable adds, which stores m_scroll and sets m_requiresRefresh; VisibleLines then reads
 * that offset, and ShiftVisibleLines moves the stored range towards the new one. Offsets grow from
 * the top or left edge, while a vertical normalised position is 1 at the top, so both conversions
 * flip it. FindScroller must run before OnEnable, which adds no listener without a container.
 */
#include "client/ui/list/virtual_list.h"

#include <algorithm>
#include <cmath>

#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask {

using namespace Engine;
namespace Ranges = Halvard::RangeExtensions;

void ThrowNoDataSource() { throw StateError("The list has no data source"); }

float VirtualList::viewportLength() const {
  if (axis_ == kHorizontal) return uiTransform().rect().width;
  return m_scroller && m_scroller->viewport ? std::abs(m_scroller->viewport->rect().height) : 0;
}

// Content of 300 in a viewport of 500 gives 0, not -200, so no offset gets a negative limit.
float VirtualList::scrollableLength() const { return std::max(contentLength() - viewportLength(), 0.0f); }

void VirtualList::FindScroller() {
  m_scroller = object().GetComponent<ScrollContainer>();
  if (!m_scroller || !m_scroller->content) throw StateError("A list needs a scroll container with a content");
}

void VirtualList::MakePlaceholders(const char* before, const char* after) {
  const auto make = [this](const char* name) -> SizeElement& {
    return UiTransform::Create(name, &content(), Vec2(0)).object().AddComponent<SizeElement>();
  };
  m_placeholderBefore = make(before);
  m_placeholderAfter = make(after);
}

void VirtualList::OnEnable() {
  if (!m_scroller) return;
  m_scrollListener = m_scroller->valueChanged.Add(*this, [this](Vec2 position) {
    // A vertical position of 0.75 over a scrollable length of 400 gives the offset 100; a
    // horizontal one gives 300.
    m_scroll = (axis_ == kVertical ? 1 - position.y : position.x) * scrollableLength();
    m_requiresRefresh = true;
  });
}

void VirtualList::OnDisable() {
  if (m_scroller) m_scroller->valueChanged.Remove(m_scrollListener);
}

float VirtualList::paddingStart() const {
  return static_cast<float>(axis_ == kVertical ? m_layout->padding.top : m_layout->padding.left);
}

float VirtualList::paddingEnd() const {
  return static_cast<float>(axis_ == kVertical ? m_layout->padding.bottom : m_layout->padding.right);
}

void VirtualList::ApplyContentLength() {
  // The flag is cleared on use, so further calls leave the content's length alone until it is set
  // again.
  if (!m_contentChange) return;
  m_contentChange = false;
  SetContentLength(m_lines.total() + paddingStart() + paddingEnd());
}

Halvard::Range VirtualList::VisibleLines() {
  // A horizontal list builds one column more than it shows.
  const float extra = axis_ == kHorizontal && !m_lines.empty() ? m_lines.size(0) : 0;
  return m_lines.Visible(m_scroll, paddingStart(), viewportLength(), extra);
}

void VirtualList::SetNormalizedFromScroll(float scroll) {
  // The inverse of the listener's formula. With nothing to scroll, the division by zero is skipped
  // and the list rests at its start: 1 vertically, 0 horizontally.
  const float scrollable = scrollableLength();
  if (axis_ == kVertical) {
    m_scroller->SetNormalizedPosition(kVertical, scrollable > 0 ? 1 - scroll / scrollable : 1);
  } else {
    m_scroller->SetNormalizedPosition(kHorizontal, scrollable > 0 ? scroll / scrollable : 0);
  }
}

void VirtualList::UpdateScroll(float value) {
  if (isEmpty) return;
  m_scroll = std::min(value, scrollableLength());
  SetNormalizedFromScroll(m_scroll);
}

void VirtualList::SetScroll(float value, bool onlyWhenChanged) {
  if (isEmpty || m_lines.empty()) return;
  // The empty check above matters here: a count of 0 would ask for line -1, which raises an
  // IndexError.
  const float clamped = std::clamp(value, 0.0f, ScrollForLine(m_lines.count() - 1, true));
  if (onlyWhenChanged && clamped == m_scroll) return;
  m_scroll = clamped;
  m_requiresRefresh = true;
  SetNormalizedFromScroll(clamped);
}

float VirtualList::ScrollForLine(int32_t line, bool above) {
  if (line < 0 || line >= m_lines.count())
    throw IndexError(Format("Line {0} is not in a list of {1}", line, m_lines.count()));
  // With sizes summing to 150 through a line of 50, and a start padding of 10, the trailing edge
  // is 160 and the leading edge 110.
  const float trailing = m_lines.SumThrough(line) + paddingStart();
  return above ? trailing - m_lines.size(line) : trailing;
}

void VirtualList::UpdatePaddingElements(Halvard::Range range) {
  const float before = m_lines.SumBefore(range.from);
  Preferred(*m_placeholderBefore) = before;
  m_placeholderBefore->object().SetActive(before > 0);
  // With a content of 1000, lines reaching 600, paddings of 10 each and a spacing of 5, the
  // placeholder gets 375.
  const float after =
      contentLength() - m_lines.SumThrough(range.from + range.count - 1) - paddingStart() - paddingEnd() - spacing();
  Preferred(*m_placeholderAfter) = after;
  m_placeholderAfter->object().SetActive(after > 0);
}

void VirtualList::ZeroPlaceholders() {
  Preferred(*m_placeholderBefore) = 0;
  Preferred(*m_placeholderAfter) = 0;
}

void VirtualList::HideLine(int32_t line) {
  if (line == m_visibleRange.from) m_visibleRange.from = line + 1;
  --m_visibleRange.count;
  ReleaseLine(line);
}

void VirtualList::ClearAllLines() {
  // Both bounds are taken first because HideLine changes the range during the loop.
  const int32_t first = m_visibleRange.from;
  const int32_t last = Ranges::Last(m_visibleRange);
  for (int32_t line = first; line <= last; ++line) HideLine(line);
  m_visibleRange = Halvard::Range{};
}

bool VirtualList::ShiftVisibleLines(Halvard::Range shown, const std::function<void(int32_t)>& addBefore,
                                    const std::function<void(int32_t)>& addAfter) {
  const Halvard::Range old = m_visibleRange;
  if (Ranges::Last(old) < shown.from || Ranges::Last(shown) < old.from) return false;
  // Going from 2 to 5 to 4 to 8 hides 2 and 3, then adds 6, 7 and 8. The range itself is only
  // shrunk here; growing it is left to the callbacks or the caller.
  for (int32_t line = old.from; line < shown.from; ++line) HideLine(line);
  for (int32_t line = Ranges::Last(shown) + 1; line <= Ranges::Last(old); ++line) HideLine(line);
  for (int32_t line = m_visibleRange.from - 1; line >= shown.from; --line) addBefore(line);
  for (int32_t line = Ranges::Last(old) + 1; line <= Ranges::Last(shown); ++line) addAfter(line);
  return true;
}

void VirtualList::MoveToEdge(bool end, const std::function<void()>& rebuild) {
  if (m_lines.empty()) return;
  const float edge = end ? scrollableLength() : 0;
  // The offset is set before the rebuild because VisibleLines works from it.
  m_scroll = edge;
  rebuild();
  // Only a vertical list's cells can have changed the content's length meanwhile.
  UpdateScroll(end && axis_ == kVertical ? scrollableLength() : edge);
}

float& VirtualList::Preferred(SizeElement& element) const {
  return axis_ == kVertical ? element.preferredHeight : element.preferredWidth;
}

}  // namespace Brask
