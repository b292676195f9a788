/*
 * Position and size are worked out on each reading from the anchors, sizeDelta, anchoredPosition
 * and pivot against the parent's rectangle, so a change in a parent shows at once in everything
 * below it. The setters solve the same formulas backwards for the stored values. Screen points
 * reach local space by way of a ray that is cut with the rectangle's plane, and hit tests build on
 * that.
 */
#include "platform/ui/ui_transform.h"

#include "platform/render/camera.h"

namespace Brask::Engine {

UiTransform& UiTransform::Create(std::string name, Ptr<Transform> parent, const Vec2& size) {
  SceneObject& object = SceneObject::Create(std::move(name));
  auto& transform = object.AddComponent<UiTransform>();
  transform.sizeDelta = size;
  transform.SetParent(parent, false);
  return transform;
}

Vec3 UiTransform::localPosition() const { return {AnchorPoint() + anchoredPosition, Transform::localPosition().z}; }

void UiTransform::SetLocalPosition(const Vec3& position) {
  anchoredPosition = Vec2(position) - AnchorPoint();
  // The base keeps only z; x and y live in anchoredPosition, from which localPosition() derives
  // them.
  Transform::SetLocalPosition({0, 0, position.z});
}

Rect UiTransform::rect() const {
  // In a parent 200 wide, anchors at 0.25 and 0.75 with a sizeDelta of 10 give a width of 110;
  // with pivot 0.5 it starts at -55.
  const Vec2 size = ParentRect().size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void UiTransform::SetSize(Axis axis, float size) {
  // The reverse of rect(): to be 150 wide in a parent of 200 with anchors at 0 and 1, sizeDelta
  // becomes -50.
  sizeDelta[axis] = size - ParentRect().size()[axis] * (anchorMax - anchorMin)[axis];
}

void UiTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsets({}, {});
}

std::array<Vec3, 4> UiTransform::WorldCorners() const {
  const Vec2 min = rect().min();
  const Vec2 max = rect().max();
  return {TransformPoint({min, 0}), TransformPoint({min.x, max.y, 0}), TransformPoint({max, 0}),
          TransformPoint({max.x, min.y, 0})};
}

std::optional<Vec3> UiTransform::ScreenToWorld(const Vec2& screenPoint, Ptr<const Camera> camera) const {
  constexpr float kBeforeTheScreen = -100;
  // Without a camera the screen point itself serves as world x and y.
  const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray({screenPoint, kBeforeTheScreen}, kForward);
  const auto distance = ray.HitPlane(forward(), position());
  // A ray that misses the plane gives no point, and ContainsScreenPoint then answers false.
  return distance ? std::optional(ray.GetPoint(*distance)) : std::nullopt;
}

std::optional<Vec2> UiTransform::ScreenToLocal(const Vec2& screenPoint, Ptr<const Camera> camera) const {
  const auto world = ScreenToWorld(screenPoint, camera);
  return world ? std::optional<Vec2>(InverseTransformPoint(*world)) : std::nullopt;
}

bool UiTransform::ContainsScreenPoint(const Vec2& screenPoint, Ptr<const Camera> camera) const {
  const auto local = ScreenToLocal(screenPoint, camera);
  return local && rect().Contains(*local);
}

Tween UiTransform::TweenAnchoredPosition(const Vec2& to, float duration) {
  return Tween::Start(*this, duration, [this, from = anchoredPosition, to](float t) {
    // The last step assigns the target itself, so no rounding is left over.
    anchoredPosition = t < 1 ? Lerp(from, to, t) : to;
  });
}

Rect UiTransform::ParentRect() const {
  const auto outer = Of(parent());
  // Without a parent rectangle the anchors have no effect, and sizeDelta is the whole size.
  return outer ? outer->rect() : Rect{};
}

Vec2 UiTransform::AnchorPoint() const {
  const Rect outer = ParentRect();
  // Where the anchors differ, the pivot picks the place between them: anchors 0 and 1 with pivot
  // 0.5 mean the parent's middle.
  return outer.min() + outer.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void UiTransform::SetOffsets(Vec2 min, Vec2 max) {
  // Offsets are measured from the anchors: with anchors at 0 and 1, a min of 10 and a max of -10
  // give a sizeDelta of -20, an inset of 10 on both sides.
  sizeDelta = max - min;
  anchoredPosition = min + sizeDelta * pivot;
}

UiTransform& UiComponent::uiTransform() const {
  const auto existing = UiTransform::Of(&transform());
  // Adds the missing UiTransform on first use, even from a const method; Graphic::OnCreate calls
  // it for this effect alone.
  return existing ? *existing : object().AddComponent<UiTransform>();
}

}  // namespace Brask::Engine
