/*
 * Builds, copies, moves and tears down trees of scene objects. Link keeps parent_, scene_ and the
 * list that holds the object in step. A change goes in a fixed order: the links first, then the
 * placement, then RefreshSubtree so that components follow the new state, and last the notice to
 * the parents. Loops that run callbacks walk copies of the lists.
 */
#include "platform/scene/scene_object.h"

#include "core/containers/list.h"
#include "platform/scene/cloning.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene.h"

namespace Brask::Engine {

SceneObject& SceneObject::CreateIn(Scene& scene, std::string name) {
  auto& object = static_cast<SceneObject&>(Detail::Adopt(std::unique_ptr<SceneObject>(new SceneObject)));
  object.SetName(std::move(name));
  object.Link(nullptr, scene);
  // The transform is attached first and so stays at the front of components_, where
  // ReplaceTransform expects it.
  object.Attach(std::make_unique<Transform>(), &CloneAs<Transform>);
  return object;
}

SceneObject& SceneObject::Create(std::string name, Ptr<Transform> parent) {
  SceneObject& object = CreateIn(Scenes().active(), std::move(name));
  // Without a parent this returns at once and the object stays a root.
  object.transform().SetParent(parent, false);
  return object;
}

SceneObject& SceneObject::CreateTemplate(std::string name) { return CreateIn(Scenes().templates(), std::move(name)); }

bool SceneObject::activeInHierarchy() const {
  if (!activeSelf_ || dying_) return false;
  return parent_ ? parent_->activeInHierarchy() : scene_->live();
}

void SceneObject::SetActive(bool active) {
  if (std::exchange(activeSelf_, active) != active) RefreshSubtree();
}

std::vector<SceneObject*> SceneObject::Subtree(Inactive inactive) const {
  std::vector<SceneObject*> found;
  // A stack of objects still to visit. Children go on in reverse so that the first comes off
  // first: A with children B and C, and D below B, gives A, B, D, C.
  std::vector<SceneObject*> pending{const_cast<SceneObject*>(this)};
  // Below an inactive object, every object is inactive, whatever its own flag says.
  if (inactive == Inactive::Skip && !activeWithAncestors()) return pending;
  while (!pending.empty()) {
    found.push_back(pending.back());
    pending.pop_back();
    const auto& children = found.back()->children_;
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (inactive == Inactive::Include || (*child)->activeSelf_) pending.push_back(*child);
    }
  }
  return found;
}

bool SceneObject::SendMessage(std::string_view method, const std::string& argument) {
  bool known = false;
  for (Component* component : std::vector(components_)) {
    // A handler may destroy a later component of the copied list. The |= still calls the rest
    // after one has known the name.
    if (!component->destroyed()) known |= component->OnMessage(method, argument);
  }
  return known;
}

SceneObject& SceneObject::Clone(Ptr<Transform> parent, const std::function<void(SceneObject&)>& place) const {
  SceneObject* copy = nullptr;
  {
    // The scope is told of the whole tree before the first copy is made, and closes before place
    // or any callback runs.
    Detail::CloneScope scope;
    for (const SceneObject* object : Subtree(Inactive::Include)) {
      scope.Include(*object);
      for (const Component* component : object->components_) scope.Include(*component);
    }
    copy = &CopyTree();
  }
  // The scene counts only for a root; below a parent, scene() asks the parent.
  copy->Link(parent ? &parent->object() : nullptr, Scenes().active());
  if (place) place(*copy);
  copy->RefreshSubtree();
  if (parent) parent->object().NotifyChildrenChanged();
  return *copy;
}

SceneObject& SceneObject::Clone(const Vec3& position, const Quat& rotation, Ptr<Transform> parent) const {
  // Runs after the copy is linked, so world values are converted through the new parent.
  return Clone(parent, [&](SceneObject& copy) {
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
  });
}

SceneObject& SceneObject::CopyTree() const {
  auto& copy = static_cast<SceneObject&>(Detail::Adopt(std::unique_ptr<SceneObject>(new SceneObject(*this))));
  // The copy constructor leaves components and links empty. Copying in the same order keeps each
  // index equal, by which CloneObjectOf finds its counterpart.
  for (const Component* component : components_) copy.Attach(component->clone_(*component), component->clone_);
  for (const SceneObject* child : children_) child->CopyTree().Link(&copy, scene());
  return copy;
}

Component& SceneObject::Attach(std::unique_ptr<Component> owned, CloneFunction clone) {
  Component& component = *owned;
  component.object_ = this;
  component.clone_ = clone;
  auto* newTransform = dynamic_cast<Transform*>(&component);
  // An object keeps one transform, so a further one of a derived type takes the place of the first
  // instead of joining the list.
  if (newTransform && transform_) {
    ReplaceTransform(*newTransform);
  } else {
    components_.push_back(&component);
    if (newTransform) transform_ = newTransform;
  }
  Detail::Adopt(std::move(owned));
  return component;
}

// The replacement takes over the placement and the identity, so handles to the old transform reach it.
void SceneObject::ReplaceTransform(Transform& replacement) {
  Transform& old = *std::exchange(transform_, &replacement);
  components_.front() = &replacement;
  replacement.SetLocalPosition(old.localPosition());
  replacement.SetLocalRotation(old.localRotation());
  replacement.SetLocalScale(old.localScale());

  old.running_ = false;
  Runtime::Current().Bury(old);
  // Handles keep the lifeline they were given, so the replacement takes the old one and is entered
  // in it below. The old transform is left with the other, which is set to null.
  std::swap(old.lifeline_, replacement.lifeline_);
  old.lifeline_->object = nullptr;
  replacement.lifeline_->object = &replacement;
}

std::vector<SceneObject*>& SceneObject::Siblings() const { return parent_ ? parent_->children_ : scene_->roots_; }

void SceneObject::Link(SceneObject* parent, Scene& scene) {
  // Must come before parent_ and scene_ change, because Siblings() picks the list from them. A
  // null scene_ means a new object that is in no list yet.
  if (scene_) Remove(Siblings(), this);
  parent_ = parent;
  scene_ = &scene;
  Siblings().push_back(this);
}

void SceneObject::MoveUnder(SceneObject* parent, const std::function<void()>& place) {
  // A move from or to a dying object is dropped without an error.
  if (dying_ || (parent && parent->dying_)) return;
  SceneObject* const oldParent = parent_;
  // scene() is read through the old parent, so a child that becomes a root stays in its tree's
  // scene. Its own scene_ may be out of date, as moving a root to another scene does not update
  // those below.
  Link(parent, scene());
  place();
  RefreshSubtree();
  if (oldParent) oldParent->NotifyChildrenChanged();
  if (parent) parent->NotifyChildrenChanged();
}

void SceneObject::RefreshSubtree() {
  // Inactive objects are included, since components that have just been switched off need the
  // refresh too.
  for (const SceneObject* object : Subtree(Inactive::Include)) {
    for (Component* component : std::vector(object->components_)) {
      if (component != object->transform_) component->Refresh();
    }
  }
}

void SceneObject::NotifyChildrenChanged() {
  for (Component* component : std::vector(components_)) {
    if (component->running_) Guarded([component] { component->OnChildrenChanged(); });
  }
}

// Everything in the tree is disabled before anything is destroyed, and parents go before their children.
void SceneObject::TearDown() {
  RefreshSubtree();
  for (Component* component : std::vector(components_)) {
    // The transform goes last, because callbacks of the other components and of the children can
    // still ask for it.
    if (component != transform_) DestroyImmediate(*component);
  }
  for (SceneObject* child : std::vector(children_)) DestroyImmediate(*child);
  // What the callbacks above added.
  for (Component* component : std::vector(components_)) DestroyImmediate(*component);

  // The object leaves the list while parent_ still leads to it, and the parent is told once the
  // child is gone.
  Remove(Siblings(), this);
  if (SceneObject* parent = std::exchange(parent_, nullptr)) parent->NotifyChildrenChanged();
  // Gives scene() a valid answer for a destroyed root. The templates are not live, and the object
  // is not added to their roots.
  scene_ = &Scenes().templates();
}

}  // namespace Brask::Engine
