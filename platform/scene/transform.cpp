/*
 * Stores a placement relative to the parent and works out world values by walking up the parents
 * on each call, with nothing cached. World setters convert into the parent's space and end in the
 * local setters, which mark the change. The hierarchy itself lives in the scene objects' lists, so
 * a new parent goes through SceneObject::MoveUnder. All transforms draw their change marks from
 * one counter.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "core/base/error.h"
#include "core/containers/list.h"
#include "platform/scene/scene_object.h"

namespace Brask::Engine {
namespace {

// A new transform has changedAt_ 1 and clearedAt_ 0, so it counts as changed until first cleared.
int64_t changeCounter = 1;

// An axis of scale 0 has no inverse and gives 0.
Vec3 Unscaled(Vec3 v, const Vec3& scale) {
  // A scale of (2, 0, 1) turns (6, 5, 4) into (3, 0, 4).
  for (int axis = 0; axis < 3; ++axis) v[axis] = scale[axis] == 0 ? 0 : v[axis] / scale[axis];
  return v;
}

}  // namespace

void Transform::SetLocalPosition(const Vec3& position) {
  localPosition_ = position;
  MarkChanged();
}

void Transform::SetLocalRotation(const Quat& rotation) {
  localRotation_ = Normalized(rotation);
  MarkChanged();
}

void Transform::SetLocalScale(const Vec3& scale) {
  localScale_ = scale;
  MarkChanged();
}

// Goes through the virtual localPosition(), which a subclass may compute, rather than the field.
Vec3 Transform::position() const { return parent() ? parent()->TransformPoint(localPosition()) : localPosition(); }

void Transform::SetPosition(const Vec3& position) {
  SetLocalPosition(parent() ? parent()->InverseTransformPoint(position) : position);
}

Quat Transform::rotation() const { return parent() ? parent()->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quat& rotation) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent() ? Inverse(parent()->rotation()) * rotation : rotation);
}

Vec3 Transform::worldScale() const { return parent() ? parent()->worldScale() * localScale_ : localScale_; }

void Transform::Translate(const Vec3& offset, Space space) {
  // The offset is turned but not scaled: at scale 2, an offset of length 1 still moves the object
  // by 1.
  SetPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::Rotate(const Quat& turn, Space space) {
  SetRotation(space == Space::Self ? rotation() * turn : turn * rotation());
}

Mat4 Transform::localToWorld() const {
  const Mat4 local = Compose(localPosition(), localRotation_, localScale_);
  return parent() ? parent()->localToWorld() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& localPoint) const {
  // Scale, then rotation, then offset: with scale 2 at (1, 0, 0) and no rotation, (3, 0, 0)
  // becomes (7, 0, 0). InverseTransformPoint undoes this from the root down.
  const Vec3 inParent = localPosition() + localRotation_ * (localScale_ * localPoint);
  return parent() ? parent()->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
  const Vec3 inParent = parent() ? parent()->InverseTransformPoint(worldPoint) : worldPoint;
  return Unscaled(Inverse(localRotation_) * (inParent - localPosition()), localScale_);
}

Ptr<Transform> Transform::parent() const { return object().parent() ? &object().parent()->transform() : nullptr; }

void Transform::SetParent(Ptr<Transform> newParent, bool keepWorldPlacement) {
  if (newParent == parent()) return;
  if (newParent && newParent->IsChildOf(*this)) throw ArgumentError("An object cannot be put below itself: " + name());
  // World values depend on the parents, so they are read before the move.
  const Vec3 oldPosition = position();
  const Quat oldRotation = rotation();
  const Vec3 oldScale = worldScale();

  object().MoveUnder(newParent ? &newParent->object() : nullptr, [&] {
    // Needed even when the local values stay, since the world placement can differ under the new
    // parent.
    MarkChanged();
    if (!keepWorldPlacement) return;
    SetPosition(oldPosition);
    SetRotation(oldRotation);
    // A world scale of 6 below a parent of 2 becomes a local 3.
    SetLocalScale(newParent ? Unscaled(oldScale, newParent->worldScale()) : oldScale);
  });
}

int32_t Transform::childCount() const { return Count(object().children()); }

Transform& Transform::Child(int32_t index) const { return At(object().children(), index)->transform(); }

int32_t Transform::siblingIndex() const { return IndexOf(object().Siblings(), &object()); }

void Transform::SetSiblingIndex(int32_t index) {
  auto& siblings = object().Siblings();
  // Taken out first, so the limit is the count of the others: in A, B, C, moving A to 5 clamps to
  // 2 and gives B, C, A. A destroyed object is in no list and is left alone.
  if (!Remove(siblings, &object())) return;
  siblings.insert(siblings.begin() + std::clamp(index, 0, Count(siblings)), &object());
}

Ptr<Transform> Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  for (SceneObject* child : object().children()) {
    if (child->name() != path.substr(0, slash)) continue;
    if (slash == path.npos) return &child->transform();
    // On a miss the loop goes on, as a later sibling may share the name and hold the rest of the
    // path.
    if (const auto found = child->transform().Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  return this == &ancestor || (parent() && parent()->IsChildOf(ancestor));
}

bool Transform::hasChanged() const {
  for (Ptr<const Transform> step = this; step; step = step->parent()) {
    // Ancestors' marks are compared with this transform's own clearing: cleared at 5, it reports a
    // parent that moved at 6. Clearing the parent does not affect it.
    if (step->changedAt_ > clearedAt_) return true;
  }
  return false;
}

void Transform::ClearChanged() { clearedAt_ = changeCounter; }

void Transform::MarkChanged() { changedAt_ = ++changeCounter; }

}  // namespace Brask::Engine
