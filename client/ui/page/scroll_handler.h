// Lets a vertical scroll container share its drags with horizontal swipes.
#pragma once

#include "platform/ui/scroll_container.h"

namespace Brask {

// Beside a scroll container. A drag that starts more sideways than up or down switches the container off until it
// ends, and goes to the three events instead; equal movement counts as vertical.
class ScrollHandler : public Engine::Component, public Engine::PointerHandler {
 public:
  using PointerEvent = Engine::Event<const Engine::PointerData&>;

  bool Handles(Engine::PointerEventKind kind) const override;
  void OnPointerEvent(Engine::PointerEventKind kind, const Engine::PointerData& data) override;

  PointerEvent _beginEvent;
  PointerEvent _endEvent;
  PointerEvent _dragEvent;

 protected:
  void OnCreate() override { _scroller = object().GetComponent<Engine::ScrollContainer>(); }

 private:
  Engine::Handle<Engine::ScrollContainer> _scroller;
  Engine::Vec2 _initPos;
  bool _isHorizantal = false;
};

}  // namespace Brask
