// The transform of an interface element: a rectangle anchored in its parent's.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/animation/tween.h"
#include "platform/math/shapes.h"
#include "platform/scene/scene_object.h"

namespace Brask::Engine {

class Camera;

// Also the index into a Vec2.
enum Axis { kHorizontal = 0, kVertical = 1 };

// Adding one to an object replaces its plain transform. The local and the anchored position are one state.
class UiTransform final : public Transform {
 public:
  // A new object with a rectangle, centred in its parent.
  static UiTransform& Create(std::string name, Ptr<Transform> parent = nullptr, const Vec2& size = Vec2(100));
  // None for an object with a plain transform.
  static Ptr<UiTransform> Of(Ptr<Transform> transform) { return dynamic_cast<UiTransform*>(transform.get()); }

  Vec3 localPosition() const override;
  void SetLocalPosition(const Vec3& position) override;

  // In its own space, where the pivot is the origin.
  Rect rect() const;
  // Keeps the anchors.
  void SetSize(Axis axis, float size);
  // From the lower anchor to the lower left corner, and from the upper anchor to the upper right one.
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return offsetMin() + sizeDelta; }
  void SetOffsetMin(const Vec2& offset) { SetOffsets(offset, offsetMax()); }
  void SetOffsetMax(const Vec2& offset) { SetOffsets(offsetMin(), offset); }
  void SetAnchors(const Vec2& point) { anchorMin = anchorMax = point; }
  // Fills the parent.
  void Stretch();
  // Bottom left, top left, top right, bottom right.
  std::array<Vec3, 4> WorldCorners() const;

  // Where a screen point meets the rectangle's plane. Without a camera, world units are screen pixels.
  std::optional<Vec3> ScreenToWorld(const Vec2& screenPoint, Ptr<const Camera> camera) const;
  std::optional<Vec2> ScreenToLocal(const Vec2& screenPoint, Ptr<const Camera> camera) const;
  bool ContainsScreenPoint(const Vec2& screenPoint, Ptr<const Camera> camera) const;

  Tween TweenAnchoredPosition(const Vec2& to, float duration);

  Vec2 anchorMin{0.5f};  // Fractions of the parent's rectangle.
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition;  // Of the pivot, from its place between the anchors.
  Vec2 sizeDelta{100};    // The size beyond the span of the anchors.

 private:
  Rect ParentRect() const;
  Vec2 AnchorPoint() const;
  void SetOffsets(Vec2 min, Vec2 max);
};

// A component of the interface; its object gets a rectangle if it has none.
class UiComponent : public Component {
 public:
  UiTransform& uiTransform() const;
};

}  // namespace Brask::Engine
