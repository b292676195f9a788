// Turns the pointer's state into events for the interface elements under it.
#pragma once

#include <vector>

#include "platform/scene/runtime.h"
#include "platform/ui/graphic.h"

namespace Brask::Engine {

enum class PointerEventKind { Enter, Exit, Down, Up, Click, PotentialDrag, BeginDrag, Drag, EndDrag, Drop, Scroll };

// Positions are screen pixels.
struct PointerData {
  Vec2 position;
  Vec2 delta;  // Since the last frame.
  Vec2 pressPosition;
  Vec2 scrollDelta;
  Handle<SceneObject> hit;  // The front-most element under the pointer.
  Handle<Camera> camera;    // Of the canvas that was pressed, or else of the one under the pointer.
  bool dragging = false;
};

// An event goes to the nearest object, at or above the one that was hit, with an enabled component that handles its
// kind; there, every such component gets it. A click needs press and release on the same receiver and no drag of
// another object between them. The drag events go to the object that handles Drag.
class PointerHandler {
 public:
  virtual bool Handles(PointerEventKind kind) const = 0;
  virtual void OnPointerEvent(PointerEventKind kind, const PointerData& data) = 0;

 protected:
  ~PointerHandler() = default;
};

// It starts to work with the first canvas.
class PointerRouter : public Service {
 public:
  PointerRouter();

  // The graphics that take a hit at the point, front first.
  static std::vector<Ptr<Graphic>> HitsAt(const Vec2& screenPoint);
  // To that object's handlers alone.
  static void Deliver(const Handle<SceneObject>& object, PointerEventKind kind, const PointerData& data);

  int32_t dragThreshold = 10;  // Pixels.

 private:
  void Run(Phase phase) override;
  void Hover();
  void Press();
  void Drag();
  void Release();

  PointerData data_;
  bool pressed_ = false;
  Handle<SceneObject> hovered_;
  Handle<SceneObject> downReceiver_;
  Handle<SceneObject> clickReceiver_;
  Handle<SceneObject> dragReceiver_;
};

PointerRouter& Pointer();

}  // namespace Brask::Engine
