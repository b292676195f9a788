/*
 * Scrolling shifts the content's anchored position, and the normalised position is worked out from
 * where the content lies, so it holds whoever moved it. Drag events move the content freely;
 * EndDrag only asks for it to be put back, which the next scrolling phase does before it reports a
 * change. Both directions of the conversion rest on ContentRect, which measures the content in the
 * view's space.
 */
#include "platform/ui/scroll_container.h"

namespace Brask::Engine {

float ScrollContainer::NormalizedPosition(Axis axis) const {
  const Rect shown = view().rect();
  const Rect all = ContentRect();
  const float hidden = all.size()[axis] - shown.size()[axis];
  const float before = shown.min()[axis] - all.min()[axis];
  // With nothing hidden there is nothing to divide by, so the answer is one end or the other; the
  // tolerance absorbs rounding.
  if (hidden <= 0) return before > 1e-3f ? 1 : 0;
  // A view from 0 to 100 over content from -50 to 250 has 50 before it and 200 hidden, which gives
  // 0.25.
  return before / hidden;
}

void ScrollContainer::SetNormalizedPosition(Axis axis, float value) {
  const Rect shown = view().rect();
  const Rect all = ContentRect();
  const float hidden = all.size()[axis] - shown.size()[axis];
  // The inverse of NormalizedPosition, applied as a shift. With the view at 0 and 200 hidden, 0.25
  // wants the content's edge at -50, so from -80 it moves by 30. The content must be set.
  content->anchoredPosition[axis] += shown.min()[axis] - value * hidden - all.min()[axis];
}

bool ScrollContainer::Handles(PointerEventKind kind) const {
  return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag;
}

void ScrollContainer::OnPointerEvent(PointerEventKind kind, const PointerData& data) {
  if (kind == PointerEventKind::EndDrag) {
    // OnDisable clears dragging_, so the EndDrag of a drag that was cut short in this way settles
    // nothing.
    settling_ = dragging_ && clampAfterDrag;
    dragging_ = false;
    return;
  }
  const auto pointer = view().ScreenToLocal(data.position - data.delta, data.camera);
  const auto moved = view().ScreenToLocal(data.position, data.camera);
  if (!content || !pointer || !moved) return;
  if (kind == PointerEventKind::BeginDrag) dragging_ = true;
  if (kind != PointerEventKind::Drag || !dragging_) return;
  // By the frame's own movement, so that a list that shifts its content during the drag does not jump back.
  for (const Axis axis : {kHorizontal, kVertical}) {
    if (Scrolls(axis)) content->anchoredPosition[axis] += (*moved - *pointer)[axis];
  }
}

void ScrollContainer::OnPhase(Phase phase) {
  if (phase != Phase::Scrolling || !content) return;
  for (const Axis axis : {kHorizontal, kVertical}) {
    if (settling_ && Scrolls(axis)) SetNormalizedPosition(axis, Clamp01(NormalizedPosition(axis)));
  }
  settling_ = false;

  const Rect now = ContentRect();
  if (reported_ && *reported_ == now) return;
  // Stored before the listeners run, so content that one of them moves is reported in the next
  // scrolling phase.
  reported_.emplace(now);
  valueChanged.Invoke(normalizedPosition());
}

Rect ScrollContainer::ContentRect() const {
  const UiTransform& frame = view();
  const Rect own = content->rect();
  // A direct child is measured without a detour through world space, which long lists lack the precision for.
  const auto inFrame = [&](const Vec2& point) -> Vec2 {
    if (content->parent() == &frame) return Vec2(content->localPosition()) + point * Vec2(content->localScale());
    return frame.InverseTransformPoint(content->TransformPoint({point, 0}));
  };
  Vec2 min = inFrame(own.min());
  Vec2 size = inFrame(own.max()) - min;
  for (const Axis axis : {kHorizontal, kVertical}) {
    const float lacking = std::max(frame.rect().size()[axis] - size[axis], 0.0f);
    // Content smaller than the view is grown about its pivot: 60 in a view of 100 with pivot 1
    // gains 40 below, and its upper edge stays.
    min[axis] -= lacking * content->pivot[axis];
    size[axis] += lacking;
  }
  return {min.x, min.y, size.x, size.y};
}

}  // namespace Brask::Engine
