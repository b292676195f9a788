// What every virtualised list shares: the lines along its axis, the scroll offset and the two placeholders that stand
// for the lines without elements.
#pragma once

#include <cstdint>
#include <functional>

#include "client/ui/list/line_sizes.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_container.h"

namespace Brask {

// Where a list's data comes from. The source is an engine object, and reads as none once it is destroyed.
template <class Source>
class DataSourceSlot {
 public:
  Ptr<Source> get() const { return owner_ ? source_ : nullptr; }
  void Set(Ptr<Source> source) {
    owner_ = Engine::Handle<Engine::Object>(dynamic_cast<Engine::Object*>(source.get()));
    source_ = owner_ ? source.get() : nullptr;
  }
  // Raises a StateError while there is none.
  Source& Required() const;

 private:
  Engine::Handle<Engine::Object> owner_;
  Source* source_ = nullptr;
};

[[noreturn]] void ThrowNoDataSource();

template <class Source>
Source& DataSourceSlot<Source>::Required() const {
  if (!get()) ThrowNoDataSource();
  return *source_;
}

// On the object of a scroll container. Its content stacks the elements with a layout container along the axis, from
// the top or the left edge, and its size along the axis is its size delta. Scroll offsets are content units from that
// edge.
class VirtualList : public Engine::UiComponent {
 public:
  Engine::UiTransform& content() const { return *m_scroller->content; }
  Engine::Axis axis() const { return axis_; }
  // What the list shows of its content: the viewport's height, or its own width for a horizontal list.
  float viewportLength() const;
  float scrollableLength() const;
  float scroll() const { return m_scroll; }

  bool isEmpty = true;

 protected:
  explicit VirtualList(Engine::Axis axis) : axis_(axis) {}

  // Finds the scroll container; raises a StateError without one or without content.
  void FindScroller();
  // Appended below the content, in this order.
  void MakePlaceholders(const char* before, const char* after);
  void OnEnable() override;
  void OnDisable() override;

  float spacing() const { return m_layout->spacing; }
  float paddingStart() const;
  float paddingEnd() const;
  float contentLength() const { return content().rect().size()[axis_]; }
  void SetContentLength(float length) const { content().sizeDelta[axis_] = length; }
  // Only while m_contentChange is set.
  void ApplyContentLength();

  Halvard::Range VisibleLines();
  void SetNormalizedFromScroll(float scroll);
  // Ignored while empty; no further than the scrollable length.
  void UpdateScroll(float value);
  // Ignored while empty; clamped to the last line's leading edge.
  void SetScroll(float value, bool onlyWhenChanged);
  // The offset of the line's leading edge, or with `above` false of its trailing edge. An IndexError outside the list.
  float ScrollForLine(int32_t line, bool above);
  // Sizes the placeholders around the lines of the range.
  void UpdatePaddingElements(Halvard::Range range);
  void ZeroPlaceholders();

  // Pools what the line has and raises the visibility event.
  virtual void ReleaseLine(int32_t line) = 0;
  void HideLine(int32_t line);
  void ClearAllLines();
  // Brings the shown lines from the stored range to `shown`: hides those that left, then adds those that came in
  // before, nearest first, and those that came in after. False, having done nothing, when the two do not meet.
  bool ShiftVisibleLines(Halvard::Range shown, const std::function<void(int32_t)>& addBefore,
                         const std::function<void(int32_t)>& addAfter);
  // Jumps to the first or the last line and rebuilds. An empty list has no line to go to.
  void MoveToEdge(bool end, const std::function<void()>& rebuild);

  Engine::Handle<Engine::ScrollContainer> m_scroller;
  Engine::Handle<Engine::LayoutContainer> m_layout;
  Engine::Handle<Engine::SizeElement> m_placeholderBefore;
  Engine::Handle<Engine::SizeElement> m_placeholderAfter;
  Engine::Transient<LineSizes> m_lines;
  Engine::Transient<float> m_scroll;
  Engine::Transient<bool> m_requiresRefresh;
  Engine::Transient<bool> m_contentChange;
  // The lines shown, including those whose elements still wait in a queue.
  Engine::Transient<Halvard::Range> m_visibleRange;

 private:
  float& Preferred(Engine::SizeElement& element) const;

  Engine::Axis axis_;
  Engine::Transient<Engine::ListenerId> m_scrollListener;
};

}  // namespace Brask
