// Where a scene object is, and its place in the hierarchy.
#pragma once

#include <string_view>

#include "platform/math/rotation.h"
#include "platform/scene/component.h"

namespace Brask::Engine {

enum class Space { World, Self };

// Every scene object has exactly one, which lives as long as the object. Angles are degrees.
class Transform : public Component {
 public:
  virtual Vec3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(const Vec3& position);
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& rotation);
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& angles) { SetLocalRotation(FromEuler(angles)); }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& scale);

  Vec3 position() const;
  void SetPosition(const Vec3& position);
  Quat rotation() const;
  void SetRotation(const Quat& rotation);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(const Vec3& angles) { SetRotation(FromEuler(angles)); }
  // The product of the scales up to the root, which ignores skew.
  Vec3 worldScale() const;

  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 forward() const { return rotation() * kForward; }
  void SetUp(const Vec3& direction) { SetRotation(FromToRotation(kUp, direction)); }
  void SetForward(const Vec3& direction) { SetRotation(LookRotation(direction)); }
  void LookAt(const Vec3& point) { SetForward(point - position()); }
  void Translate(const Vec3& offset, Space space);
  void Rotate(const Quat& turn, Space space);

  Mat4 localToWorld() const;
  Vec3 TransformPoint(const Vec3& localPoint) const;
  Vec3 InverseTransformPoint(const Vec3& worldPoint) const;

  Ptr<Transform> parent() const;
  // None moves it to the root of its scene. Raises an ArgumentError for a parent at or below this one.
  void SetParent(Ptr<Transform> parent, bool keepWorldPlacement = true);
  int32_t childCount() const;
  Transform& Child(int32_t index) const;
  int32_t siblingIndex() const;
  // The index is limited to the siblings.
  void SetSiblingIndex(int32_t index);
  // A descendant by names joined with "/", active or not.
  Ptr<Transform> Find(std::string_view path) const;
  // True for itself too.
  bool IsChildOf(const Transform& ancestor) const;

  // Whether it or an ancestor has moved since the flag was last cleared.
  bool hasChanged() const;
  void ClearChanged();

 protected:
  void MarkChanged();

 private:
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1};
  int64_t changedAt_ = 1;
  int64_t clearedAt_ = 0;
};

}  // namespace Brask::Engine
