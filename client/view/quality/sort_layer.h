// Gives a canvas, or a tree of renderers, one sorting order.
#pragma once

#include "platform/scene/component.h"

namespace Brask {

// It leaves alone what lies at or below another SortLayer.
class SortLayer : public Engine::Component {
 public:
  // Applies it at once.
  void SetOrder(int32_t newOrder);

  int32_t order = 0;
  bool isUI = false;

 protected:
  void OnStart() override { SetOrder(order); }
  void OnChildrenChanged() override;

 private:
  void SortRenderers(const Engine::SceneObject& root) const;

  int32_t childCound = 0;  // When the order was last set.
};

}  // namespace Brask
