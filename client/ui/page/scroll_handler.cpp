/*
 * Settles the direction of a drag once, when it begins, and routes the rest of it by that answer.
 * The flag _isHorizantal carries the decision from the begin event to the drag and end events, so
 * a swipe that later bends downwards still reaches the same listeners.
 */
#include "client/ui/page/scroll_handler.h"

#include <cmath>

namespace Brask {

using Engine::PointerEventKind;

bool ScrollHandler::Handles(PointerEventKind kind) const {
  return kind == PointerEventKind::PotentialDrag || kind == PointerEventKind::BeginDrag ||
         kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag;
}

void ScrollHandler::OnPointerEvent(PointerEventKind kind, const Engine::PointerData& data) {
  switch (kind) {
    case PointerEventKind::PotentialDrag:
      _initPos = data.position;
      _isHorizantal = false;
      break;
    case PointerEventKind::BeginDrag: {
      const Engine::Vec2 moved = data.position - _initPos;
      // A move of 30 across and 10 down is horizontal; 20 and 20 is not.
      _isHorizantal = std::abs(moved.x) > std::abs(moved.y);
      if (!_isHorizantal) break;
      _beginEvent.Invoke(data);
      if (_scroller) _scroller->SetEnabled(false);
      break;
    }
    case PointerEventKind::Drag:
      if (_isHorizantal) _dragEvent.Invoke(data);
      break;
    case PointerEventKind::EndDrag:
      if (!_isHorizantal) break;
      _endEvent.Invoke(data);
      if (_scroller) _scroller->SetEnabled(true);
      break;
    default: break;
  }
}

}  // namespace Brask
