// Moves a content rectangle behind a viewport.
#pragma once

#include "platform/ui/pointer.h"

namespace Brask::Engine {

// It has no inertia. A drag may pull the content past its ends; when the drag is over, the content is put back.
class ScrollContainer : public UiComponent, public PointerHandler {
 public:
  // Derived from the content's position. 0 is the left or the bottom; it lies outside [0, 1] past an end.
  Vec2 normalizedPosition() const { return {NormalizedPosition(kHorizontal), NormalizedPosition(kVertical)}; }
  float NormalizedPosition(Axis axis) const;
  void SetNormalizedPosition(Axis axis, float value);
  // The viewport, or else its own rectangle.
  UiTransform& view() const { return viewport ? *viewport : uiTransform(); }
  bool dragging() const { return dragging_; }
  // Keeps the content where it is, also when a drag has just left it past an end.
  void StopMovement() { settling_ = false; }

  bool Handles(PointerEventKind kind) const override;
  void OnPointerEvent(PointerEventKind kind, const PointerData& data) override;

  Handle<UiTransform> content;
  Handle<UiTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;  // Only stored.
  bool clampAfterDrag = true;
  // Once a frame, with the normalised position, whenever the content has moved or changed size for any reason.
  Event<Vec2> valueChanged;

 protected:
  void OnDisable() override { dragging_ = false; }
  void OnPhase(Phase phase) override;

 private:
  // In the view's space; at least as large as the view.
  Rect ContentRect() const;
  bool Scrolls(Axis axis) const { return axis == kHorizontal ? horizontal : vertical; }

  Transient<bool> dragging_;
  Transient<bool> settling_;
  Transient<std::optional<Rect>> reported_;
};

}  // namespace Brask::Engine
