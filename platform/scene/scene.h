// Scenes, and look-ups over all that are loaded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/event.h"
#include "platform/scene/scene_object.h"

namespace Brask::Engine {

enum class SceneLoadMode { Single, Additive };

// A named list of root objects. Destroying it unloads it.
class Scene final : public Object {
 public:
  Scene(std::string name, bool live);

  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Objects get callbacks only while this is true: not among the templates, and not while their scene is built.
  bool live() const { return live_; }

 private:
  friend class SceneObject;
  friend class SceneList;

  void Take(SceneObject& root) { root.Link(nullptr, *this); }
  void Wake();
  void TearDown() override;

  std::vector<SceneObject*> roots_;
  bool live_;
};

class SceneList {
 public:
  SceneList();

  // Where new root objects go.
  Scene& active();
  void SetActive(Scene& scene) { active_ = scene; }
  Scene& templates() { return *templates_; }
  Ptr<Scene> Find(std::string_view name) const;

  // Runs build, whose objects all exist before the first callback, then raises loaded. Single first unloads the rest.
  Scene& Load(std::string name, SceneLoadMode mode, const std::function<void()>& build);
  // Lets the object's whole tree survive later loads.
  void KeepAcrossLoads(SceneObject& object);

  // The active objects of every scene, depth first.
  std::vector<SceneObject*> ActiveObjects() const;

  Event<Scene&, SceneLoadMode> loaded;

 private:
  friend class Runtime;
  void DestroyEverything();

  std::unique_ptr<Scene> templates_;
  Handle<Scene> lasting_;
  Handle<Scene> active_;
  std::vector<Handle<Scene>> scenes_;
};

SceneList& Scenes();

// The first active object of that name; a path with "/" goes on below it.
Ptr<SceneObject> FindObject(std::string_view path);
Ptr<SceneObject> FindObjectWithTag(std::string_view tag);

// The components of a type on all active objects.
template <class T>
std::vector<Ptr<T>> FindComponents() {
  std::vector<Ptr<T>> found;
  for (const SceneObject* object : Scenes().ActiveObjects()) {
    for (const Ptr<T> component : object->GetComponents<T>()) found.push_back(component);
  }
  return found;
}

template <class T>
Ptr<T> FindComponent() {
  const auto found = FindComponents<T>();
  return found.empty() ? nullptr : found.front();
}

}  // namespace Brask::Engine
