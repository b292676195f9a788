/*
 * Keeps the loaded scenes as handles in one list, loads and unloads them, and searches their
 * active objects. Load builds a scene that is not yet live while it is the active one, then wakes
 * it and raises loaded. A destroyed scene leaves a null handle behind until active() sweeps the
 * list, so the other walks test each handle. Loops that can run callbacks go over a copy, since
 * those callbacks may change the list.
 */
#include "platform/scene/scene.h"

#include "platform/scene/runtime.h"

namespace Brask::Engine {

Scene::Scene(std::string name, bool live) : live_(live) { SetName(std::move(name)); }

void Scene::Wake() {
  live_ = true;
  // live_ has to be true by now: activeInHierarchy() ends at this flag, so an earlier refresh
  // would find every object inactive.
  for (SceneObject* root : std::vector(roots_)) root->RefreshSubtree();
}

void Scene::TearDown() {
  for (SceneObject* root : std::vector(roots_)) DestroyImmediate(*root);
  // What the callbacks above made gets no callbacks of its own, so this ends.
  live_ = false;
  for (SceneObject* root : std::vector(roots_)) DestroyImmediate(*root);
}

SceneList::SceneList() : templates_(std::make_unique<Scene>("Templates", false)) {}

Scene& SceneList::active() {
  std::erase(scenes_, nullptr);
  for (const Handle<Scene>& scene : scenes_) {
    // The lasting scene is passed over, so with nothing else loaded a new "Main" is made rather
    // than letting new roots survive later loads.
    if (!active_ && scene != lasting_) active_ = scene;
  }
  if (!active_) active_ = scenes_.emplace_back(Create<Scene>("Main", true));
  return *active_;
}

Ptr<Scene> SceneList::Find(std::string_view name) const {
  for (const Handle<Scene>& scene : scenes_) {
    if (scene && scene->name() == name) return scene;
  }
  return nullptr;
}

Scene& SceneList::Load(std::string name, SceneLoadMode mode, const std::function<void()>& build) {
  if (mode == SceneLoadMode::Single) {
    for (const Handle<Scene>& old : std::vector(scenes_)) {
      if (old && old != lasting_) DestroyImmediate(*old);
    }
  }
  Scene& scene = Create<Scene>(std::move(name), false);
  scenes_.emplace_back(scene);
  // Objects that build creates go to the active scene, so the new one must take that place first.
  const Handle<Scene> previous = std::exchange(active_, scene);
  Guarded(build);
  // Done before Wake, so what the first callbacks create at the root lands in the former scene.
  if (mode == SceneLoadMode::Additive && previous) active_ = previous;
  scene.Wake();
  Guarded([&] { loaded.Invoke(scene, mode); });
  return scene;
}

void SceneList::KeepAcrossLoads(SceneObject& object) {
  // Take links its object as a root, which would cut a child off from its parent, so the call
  // climbs to the top first.
  if (object.parent()) return KeepAcrossLoads(*object.parent());
  if (!lasting_) lasting_ = scenes_.emplace_back(Create<Scene>("Lasting", true));
  lasting_->Take(object);
}

std::vector<SceneObject*> SceneList::ActiveObjects() const {
  std::vector<SceneObject*> found;
  for (const Handle<Scene>& scene : scenes_) {
    if (!scene) continue;
    for (const SceneObject* root : scene->roots()) {
      // Subtree returns its starting object even when that is inactive, so inactive roots are
      // dropped here.
      if (!root->activeSelf()) continue;
      const auto subtree = root->Subtree(Inactive::Skip);
      found.insert(found.end(), subtree.begin(), subtree.end());
    }
  }
  return found;
}

// The lasting objects go last: they are the managers that the others still call.
void SceneList::DestroyEverything() {
  for (const Handle<Scene>& scene : std::vector(scenes_)) {
    if (scene && scene != lasting_) DestroyImmediate(*scene);
  }
  if (lasting_) DestroyImmediate(*lasting_);
  // Catches scenes that callbacks made meanwhile, such as a "Main" from active().
  for (const Handle<Scene>& scene : std::vector(scenes_)) {
    if (scene) DestroyImmediate(*scene);
  }
  templates_->TearDown();
}

SceneList& Scenes() { return State<SceneList>(); }

Ptr<SceneObject> FindObject(std::string_view path) {
  const size_t slash = path.find('/');
  for (SceneObject* object : Scenes().ActiveObjects()) {
    if (object->name() != path.substr(0, slash)) continue;
    if (slash == path.npos) return object;
    const auto below = object->transform().Find(path.substr(slash + 1));
    // Transform::Find also matches inactive objects, hence the test. After a miss, the next object
    // with the same first name is tried.
    if (below && below->object().activeInHierarchy()) return &below->object();
  }
  return nullptr;
}

Ptr<SceneObject> FindObjectWithTag(std::string_view tag) {
  for (SceneObject* object : Scenes().ActiveObjects()) {
    if (object->tag == tag) return object;
  }
  return nullptr;
}

}  // namespace Brask::Engine
