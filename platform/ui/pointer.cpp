/*
 * In the input phase the pointer is compared with its last position, the front-most graphic under
 * it is found, and the differences become events. An event climbs from the hit object to the
 * nearest one with a willing handler. Press picks the receivers of Up, Click and the drag events,
 * and they are kept while the pointer moves elsewhere; those of hovering, Drop and Scroll are
 * looked up from the current hit. The hit must therefore be refreshed before anything else is
 * decided.
 */
#include "platform/ui/pointer.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/system/input.h"

namespace Brask::Engine {
namespace {

using Kind = PointerEventKind;

PointerHandler* HandlerOf(Component& component, Kind kind) {
  auto* handler = dynamic_cast<PointerHandler*>(&component);
  // A disabled or inactive handler counts as absent, so the event can go on to a parent instead.
  return handler && component.activeAndEnabled() && handler->Handles(kind) ? handler : nullptr;
}

Ptr<SceneObject> NearestReceiver(Ptr<SceneObject> object, std::initializer_list<Kind> kinds) {
  for (; object; object = object->parent()) {
    for (Component* component : object->components()) {
      // One matching kind is enough: the receiver found for Down and Up may handle just one of
      // them, and Deliver checks the kind again.
      if (std::ranges::any_of(kinds, [&](Kind kind) { return HandlerOf(*component, kind) != nullptr; })) return object;
    }
  }
  return nullptr;
}

bool TakesHit(const Graphic& graphic, const Vec2& point) {
  const auto canvas = graphic.canvas();
  if (!graphic.enabled() || !graphic.takesPointerHits() || !canvas || !canvas->enabled()) return false;
  const Ptr<Camera> camera = canvas->eventCamera();
  if (!graphic.uiTransform().ContainsScreenPoint(point, camera)) return false;
  // The point must lie inside each enabled mask from the graphic up to the root, its own included.
  // A single enabled group that does not block the pointer rules the graphic out, wherever it
  // stands on that path.
  for (Ptr<SceneObject> step = &graphic.object(); step; step = step->parent()) {
    const auto mask = step->GetComponent<Mask>();
    if (mask && mask->enabled() && !mask->uiTransform().ContainsScreenPoint(point, camera)) return false;
    const auto group = step->GetComponent<AlphaGroup>();
    if (group && group->enabled() && !group->blocksPointer) return false;
  }
  return graphic.IsHitValid(point, camera);
}

}  // namespace

// The input must have its turn in the frame first.
PointerRouter::PointerRouter() { Input(); }

std::vector<Ptr<Graphic>> PointerRouter::HitsAt(const Vec2& screenPoint) {
  auto hits = FindComponents<Graphic>();
  std::erase_if(hits, [&](Ptr<Graphic> graphic) { return !TakesHit(*graphic, screenPoint); });
  // The stable sort keeps this reversed order among equals, so of two graphics with the same
  // sorting order the one found later is in front.
  std::reverse(hits.begin(), hits.end());
  std::stable_sort(hits.begin(), hits.end(), [](Ptr<Graphic> a, Ptr<Graphic> b) {
    // There is a canvas to ask, since TakesHit has turned away graphics without one.
    return a->canvas()->effectiveSortingOrder() > b->canvas()->effectiveSortingOrder();
  });
  return hits;
}

void PointerRouter::Deliver(const Handle<SceneObject>& object, Kind kind, const PointerData& data) {
  if (!object) return;
  // Loops over a copy, because a handler may add or remove components of this object.
  for (Component* component : std::vector(object->components())) {
    if (auto* handler = HandlerOf(*component, kind)) Guarded([&] { handler->OnPointerEvent(kind, data); });
  }
}

void PointerRouter::Run(Phase phase) {
  if (phase != Phase::Input) return;
  const InputState& input = Input();
  data_.delta = input.pointerPosition() - data_.position;
  data_.position = input.pointerPosition();
  data_.scrollDelta = input.scrollDelta();
  const bool pressedNow = input.WasPressed(Key::PrimaryButton);
  const bool releasedNow = input.WasReleased(Key::PrimaryButton);
  // Hovering is not refreshed while the pointer rests, so an element that slides under it gets
  // Enter only once there is input again.
  if (!pressedNow && !releasedNow && data_.delta == Vec2{} && data_.scrollDelta == Vec2{}) return;

  Hover();
  if (pressed_ && data_.delta != Vec2{}) Drag();
  // An earlier press ends before a new one begins, so that its Up and Click still reach the old
  // receivers.
  if (pressed_ && releasedNow) Release();
  if (pressedNow) Press();
  // Catches a press and release within one frame: the check above came before the press, and the
  // button is no longer held.
  if (pressed_ && !input.IsHeld(Key::PrimaryButton)) Release();
  if (data_.scrollDelta != Vec2{}) Deliver(NearestReceiver(data_.hit, {Kind::Scroll}), Kind::Scroll, data_);
}

void PointerRouter::Hover() {
  const auto hits = HitsAt(data_.position);
  data_.hit = hits.empty() ? nullptr : &hits.front()->object();
  // The camera stays fixed during a press, so that a drag beyond its canvas is still converted by
  // the same one.
  if (!pressed_) data_.camera = hits.empty() ? nullptr : hits.front()->canvas()->eventCamera();

  const Handle<SceneObject> left = std::exchange(hovered_, NearestReceiver(data_.hit, {Kind::Enter, Kind::Exit}));
  // Moving between two children of the same receiver sends neither Exit nor Enter.
  if (left == hovered_) return;
  Deliver(left, Kind::Exit, data_);
  Deliver(hovered_, Kind::Enter, data_);
}

void PointerRouter::Press() {
  pressed_ = true;
  data_.pressPosition = data_.position;
  downReceiver_ = NearestReceiver(data_.hit, {Kind::Down, Kind::Up});
  clickReceiver_ = NearestReceiver(data_.hit, {Kind::Click});
  dragReceiver_ = NearestReceiver(data_.hit, {Kind::Drag});
  Deliver(downReceiver_, Kind::Down, data_);
  Deliver(dragReceiver_, Kind::PotentialDrag, data_);
}

void PointerRouter::Drag() {
  if (!dragReceiver_) return;
  if (!data_.dragging) {
    // Measured from the press, so slow movement adds up: with a threshold of 10, steps of 4 and 7
    // pixels in one direction start the drag at 11.
    if (glm::distance(data_.position, data_.pressPosition) < dragThreshold) return;
    data_.dragging = true;
    // A button inside a dragged list loses its click, while an object that handles both keeps it.
    if (clickReceiver_ != dragReceiver_) clickReceiver_ = nullptr;
    Deliver(dragReceiver_, Kind::BeginDrag, data_);
  }
  Deliver(dragReceiver_, Kind::Drag, data_);
}

void PointerRouter::Release() {
  pressed_ = false;
  Deliver(downReceiver_, Kind::Up, data_);
  // Two null receivers also compare equal, but Deliver ignores a null object.
  if (clickReceiver_ == NearestReceiver(data_.hit, {Kind::Click})) Deliver(clickReceiver_, Kind::Click, data_);
  if (!data_.dragging) return;
  Deliver(NearestReceiver(data_.hit, {Kind::Drop}), Kind::Drop, data_);
  Deliver(dragReceiver_, Kind::EndDrag, data_);
  // Cleared last, so that the handlers of Up, Click, Drop and EndDrag can still see that a drag
  // took place.
  data_.dragging = false;
}

PointerRouter& Pointer() { return State<PointerRouter>(); }

}  // namespace Brask::Engine
