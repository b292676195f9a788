/*
 * Writes one sorting order to the object's own canvas or down its tree of renderers, and sorts the
 * tree again when children are added.
 */
#include "client/view/quality/sort_layer.h"

#include "platform/ui/canvas.h"

namespace Brask {

void SortLayer::SetOrder(int32_t newOrder) {
  order = newOrder;
  if (isUI) {
    auto& canvas = object().GetOrAddComponent<Engine::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = order;
  } else {
    SortRenderers(object());
  }
  childCound = transform().childCount();
}

void SortLayer::OnChildrenChanged() {
  // With 3 children at the last SetOrder, a change that leaves 4 sorts the tree again; one that
  // leaves 3 does nothing.
  if (!isUI && transform().childCount() > childCound) SortRenderers(object());
}

void SortLayer::SortRenderers(const Engine::SceneObject& root) const {
  for (const auto renderer : root.GetComponents<Engine::Renderer>()) renderer->sortingOrder = order;
  for (const Engine::SceneObject* child : root.children()) {
    if (!child->GetComponent<SortLayer>()) SortRenderers(*child);
  }
}

}  // namespace Brask
