/*
 * Puts the running engine behind the navigation tools' scene interface, covering layers, the main
 * camera, ray casts and warnings. UseEngineScene installs it through SceneLink, whose destructor
 * takes it down again.
 */
#include "battle/world/scene/engine_scene.h"

#include <algorithm>

#include "battle/world/grid/cell_matrix.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"

namespace Brask {

using namespace Engine;

namespace {

class EngineScene final : public INavigationScene {
 public:
  int32_t NameToLayer(std::string_view name) const override { return LayerOf(name); }

  Ptr<const ISceneCamera> FindMainCamera() const override {
    const Ptr<Camera> camera = Camera::Main();
    if (!camera) return nullptr;
    // The one stored camera is overwritten at each call, so a pointer from an earlier call then
    // sees the new camera too.
    mainCamera_ = EngineCamera(camera);
    return &mainCamera_;
  }

  std::optional<SceneHit> Raycast(const SceneRay& ray, int32_t layerMask, float maxDistance) const override {
    const auto hit = Physics().Raycast({ray.origin, ray.direction}, {maxDistance, {layerMask}});
    if (!hit) return std::nullopt;
    return SceneHit{hit->point, hit->distance};
  }

  void LogWarning(std::string_view message) override { Engine::LogWarning(std::string(message)); }

 private:
  mutable EngineCamera mainCamera_;
};

// The baker goes with the scene: it can ask nothing once the engine has ended.
struct SceneLink {
  SceneLink() { SceneServices::SetScene(MakeShared<EngineScene>()); }
  ~SceneLink() {
    SceneServices::Reset();
    CellMatrix::ResetBaker();
  }
};

}  // namespace

void UseEngineScene() { State<SceneLink>(); }

SceneRay EngineCamera::ScreenPointToRay(const glm::vec3& screenPos) const {
  const Ray ray = camera_->ScreenPointToRay(Vec2(screenPos));
  return {ray.origin, ray.direction};
}

SceneView& SceneView::Current() { return State<SceneView>(); }

bool SceneView::IsSelected(const SceneObject& object) const {
  return std::any_of(selection.begin(), selection.end(), [&](const Handle<SceneObject>& selected) {
    // An empty handle in the selection is skipped, since it has no transform to compare with.
    return selected && object.transform().IsChildOf(selected->transform());
  });
}

void SceneInvalidDestination::OnStart() {
  // The scene must be in place before the marker starts, so that the marker can use it. The
  // enabled flag is read after Start in order to pick up any change made there.
  UseEngineScene();
  marker.Start(object().layer);
  SetEnabled(marker.enabled);
}

}  // namespace Brask
