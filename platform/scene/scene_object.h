// A node of the scene, with its components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace Brask::Engine {

class Scene;

enum class Inactive { Skip, Include };

class SceneObject final : public Object {
 public:
  // At the root of the active scene, or below a parent with no offset.
  static SceneObject& Create(std::string name, Ptr<Transform> parent = nullptr);
  // A template lies outside the scene, like everything put below it: it gets no callbacks and is not found.
  static SceneObject& CreateTemplate(std::string name);

  Transform& transform() const { return *transform_; }
  Ptr<SceneObject> parent() const { return parent_; }
  // Copy the list before a walk that runs callbacks.
  const std::vector<SceneObject*>& children() const { return children_; }
  const std::vector<Component*>& components() const { return components_; }
  Scene& scene() const { return parent_ ? parent_->scene() : *scene_; }

  bool activeSelf() const { return activeSelf_; }
  // False for a template.
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Creation and enabling run inside the call when the object is active; configure runs before them.
  template <std::derived_from<Component> T>
  T& AddComponent(const std::function<void(T&)>& configure = nullptr) {
    static_assert(std::copy_constructible<T>, "Components are cloned by copying; see Transient");
    if constexpr (std::derived_from<T, Transform>) {
      if (const auto existing = GetComponent<T>()) return *existing;
    }
    auto& component = static_cast<T&>(Attach(std::make_unique<T>(), &CloneAs<T>));
    if (configure) configure(component);
    static_cast<Component&>(component).Refresh();
    return component;
  }

  template <std::derived_from<Component> T>
  T& GetOrAddComponent() {
    const auto existing = GetComponent<T>();
    return existing ? *existing : AddComponent<T>();
  }

  // T may be a base class or an interface.
  template <class T>
  Ptr<T> GetComponent() const {
    for (Component* component : components_) {
      if (auto* match = dynamic_cast<T*>(component)) return match;
    }
    return nullptr;
  }

  template <class T>
  std::vector<Ptr<T>> GetComponents() const {
    std::vector<Ptr<T>> found;
    AppendComponents(found);
    return found;
  }

  // The nearest at or above this object.
  template <class T>
  Ptr<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
    const auto own = inactive == Inactive::Include || activeWithAncestors() ? GetComponent<T>() : nullptr;
    return own || !parent_ ? own : parent_->GetComponentInParent<T>(inactive);
  }

  // This object first, which counts even when inactive, then its descendants depth first.
  template <class T>
  std::vector<Ptr<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
    std::vector<Ptr<T>> found;
    for (const SceneObject* object : Subtree(inactive)) object->AppendComponents(found);
    return found;
  }

  template <class T>
  Ptr<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
    for (const SceneObject* object : Subtree(inactive)) {
      if (const auto found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  // In the order of GetComponentsInChildren.
  std::vector<SceneObject*> Subtree(Inactive inactive) const;

  // Offers the call to every component (see Component::OnMessage) and tells whether one knew the name.
  bool SendMessage(std::string_view method, const std::string& argument = {});

  // A deep copy in the scene. It keeps the original's local placement; place runs before any callback does.
  SceneObject& Clone(Ptr<Transform> parent = nullptr, const std::function<void(SceneObject&)>& place = nullptr) const;
  SceneObject& Clone(const Vec3& position, const Quat& rotation, Ptr<Transform> parent = nullptr) const;

  std::string tag = "Untagged";
  int32_t layer = 0;

 private:
  friend class Component;
  friend class Scene;
  friend class Transform;
  using CloneFunction = std::unique_ptr<Component> (*)(const Component&);

  SceneObject() = default;
  SceneObject(const SceneObject& other)
      : Object(other), tag(other.tag), layer(other.layer), activeSelf_(other.activeSelf_) {}

  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& original) {
    return std::make_unique<T>(static_cast<const T&>(original));
  }

  template <class T>
  void AppendComponents(std::vector<Ptr<T>>& found) const {
    for (Component* component : components_) {
      if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
    }
  }

  static SceneObject& CreateIn(Scene& scene, std::string name);
  bool activeWithAncestors() const { return activeSelf_ && (!parent_ || parent_->activeWithAncestors()); }
  Component& Attach(std::unique_ptr<Component> component, CloneFunction clone);
  void ReplaceTransform(Transform& replacement);
  SceneObject& CopyTree() const;
  std::vector<SceneObject*>& Siblings() const;
  void Link(SceneObject* parent, Scene& scene);
  void MoveUnder(SceneObject* parent, const std::function<void()>& place);
  void RefreshSubtree();
  void NotifyChildrenChanged();
  void TearDown() override;

  Transform* transform_ = nullptr;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // Of a root.
  std::vector<SceneObject*> children_;
  std::vector<Component*> components_;
  bool activeSelf_ = true;
};

// Clones the component's whole object and gives the component's counterpart.
template <std::derived_from<Component> T>
T& CloneObjectOf(const T& original, Ptr<Transform> parent = nullptr) {
  size_t index = 0;
  while (At(original.object().components(), index) != &original) ++index;
  Component* copy = nullptr;
  original.object().Clone(parent, [&](SceneObject& object) { copy = object.components()[index]; });
  return static_cast<T&>(*copy);
}

}  // namespace Brask::Engine
