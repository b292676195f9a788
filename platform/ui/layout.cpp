/*
 * Wanted sizes are gathered upwards and final sizes handed downwards. PreferredSizeOf asks an
 * element's components, and a container among them answers by asking its own children, so nested
 * containers are measured recursively. In the layout phase a container places its children along
 * one axis and then the other, and has inner containers do the same within their new rectangles.
 * No size is cached, so each question is answered from the current state.
 */
#include "platform/ui/layout.h"

#include <algorithm>

namespace Brask::Engine {

float PreferredSizeOf(const SceneObject& element, Axis axis) {
  float largest = 0;
  for (const Component* component : element.components()) {
    const auto* source = dynamic_cast<const SizeSource*>(component);
    const auto size = source && component->enabled() ? source->PreferredSize(axis) : std::nullopt;
    // A set SizeElement ends the search wherever it stands among the components, even with a
    // smaller size: 50 wins over a text that wants 80. An unset one yields nothing and leaves the
    // choice to the others.
    if (size && dynamic_cast<const SizeElement*>(component)) return *size;
    largest = std::max(largest, size.value_or(0));
  }
  return largest;
}

std::optional<float> SizeElement::PreferredSize(Axis axis) const {
  const float size = axis == kHorizontal ? preferredWidth : preferredHeight;
  return size >= 0 ? std::optional(size) : std::nullopt;
}

std::optional<float> LayoutContainer::PreferredSize(Axis axis) const {
  const auto children = Children();
  // There is one gap fewer than there are children; the check for none keeps an empty container
  // from starting at minus one spacing.
  float size = axis == axis_ && !children.empty() ? spacing * (Count(children) - 1) : 0;
  for (const Ptr<UiTransform> child : children) {
    // Sizes add up along the stacking axis, and the largest counts across it. Children of 30 and
    // 50 with spacing 10 and padding 5 on each side want 100 along it; across it, the same sizes
    // would want 60.
    size = axis == axis_ ? size + SizeOf(*child, axis) : std::max(size, SizeOf(*child, axis));
  }
  return size + PaddingAlong(axis);
}

void LayoutContainer::Arrange() {
  // Widths must be settled first, since a text works out its preferred height from its current
  // width.
  Arrange(kHorizontal);
  Arrange(kVertical);
  // Inner containers have just been resized, and may have had their turn already.
  for (const Ptr<UiTransform> child : Children()) {
    const auto inner = child->object().GetComponent<LayoutContainer>();
    if (inner && inner->enabled()) inner->Arrange();
  }
}

void LayoutContainer::OnPhase(Phase phase) {
  if (phase == Phase::Layout) Arrange();
}

// A child left out here takes up neither room nor spacing, because measuring and arranging both
// start from this list.
std::vector<Ptr<UiTransform>> LayoutContainer::Children() const {
  std::vector<Ptr<UiTransform>> children;
  for (const SceneObject* child : object().children()) {
    if (!child->activeSelf()) continue;
    const auto element = child->GetComponent<SizeElement>();
    const auto rectangle = UiTransform::Of(&child->transform());
    if (rectangle && !(element && element->ignoreLayout)) children.push_back(rectangle);
  }
  return children;
}

float LayoutContainer::SizeOf(const UiTransform& child, Axis axis) const {
  return Controls(axis) ? PreferredSizeOf(child.object(), axis) : child.rect().size()[axis];
}

float LayoutContainer::PaddingAlong(Axis axis) const {
  return axis == kHorizontal ? padding.left + padding.right : padding.top + padding.bottom;
}

void LayoutContainer::Arrange(Axis axis) {
  const auto children = Children();
  if (children.empty()) return;
  const bool expands = axis == kHorizontal ? expandChildWidth : expandChildHeight;
  const float room = uiTransform().rect().size()[axis];
  // Only surplus room is shared, in equal parts: 200 of room, 140 wanted and 3 children give 20
  // each. The floor of 0 lets children run over the edge rather than shrink.
  const float share = expands ? std::max(room - *PreferredSize(axis), 0.0f) / Count(children) : 0;

  float start = axis == kHorizontal ? padding.left : padding.top;
  for (const Ptr<UiTransform> child : children) {
    const float wanted = SizeOf(*child, axis);
    const float across = expands ? room - PaddingAlong(axis) : wanted;
    const float cell = axis == axis_ ? wanted + share : across;
    // Anchored to the top left along this axis alone: a stretched child keeps its size along the other until its turn.
    const float size = Controls(axis) ? cell : wanted;
    child->anchorMin[axis] = child->anchorMax[axis] = axis == kHorizontal ? 0 : 1;
    child->sizeDelta[axis] = size;
    // Upwards is positive while stacking runs down, so vertical positions are negative: start 10,
    // size 40 and pivot 0.5 give -30.
    child->anchoredPosition[axis] =
        axis == kHorizontal ? start + size * child->pivot.x : -start - size * (1 - child->pivot.y);
    if (axis == axis_) start += cell + spacing;
  }
}

void SizeFitter::OnPhase(Phase phase) {
  if (phase != Phase::Layout) return;
  // The width again comes first, so that a text on this object is measured at its new width.
  if (horizontal == FitMode::PreferredSize) uiTransform().SetSize(kHorizontal, PreferredSizeOf(object(), kHorizontal));
  if (vertical == FitMode::PreferredSize) uiTransform().SetSize(kVertical, PreferredSizeOf(object(), kVertical));
}

}  // namespace Brask::Engine
