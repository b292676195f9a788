// Joins the navigation tools to the running engine.
#pragma once

#include <vector>

#include "battle/world/grid/navigation_scene.h"
#include "platform/render/camera.h"
#include "platform/scene/event.h"

namespace Brask {

// Makes the engine's scene the one behind `SceneServices` and `Layers` until the engine ends. The components of this
// folder call it themselves.
void UseEngineScene();

inline SceneBox ToSceneBox(const Engine::Bounds& box) { return {box.min(), box.max()}; }

// An engine camera as the navigation tools see it.
class EngineCamera final : public ISceneCamera {
 public:
  explicit EngineCamera(Engine::Handle<Engine::Camera> camera = nullptr) : camera_(std::move(camera)) {}

  SceneRay ScreenPointToRay(const glm::vec3& screenPos) const override;

 private:
  Engine::Handle<Engine::Camera> camera_;
};

// The view into which debug shapes are drawn. The host or a test fills it in.
struct SceneView {
  static SceneView& Current();

  Ptr<Engine::Camera> ViewingCamera() const { return camera ? camera.ptr() : Engine::Camera::Main(); }
  // Selecting an object selects everything below it.
  bool IsSelected(const Engine::SceneObject& object) const;

  Engine::Handle<Engine::Camera> camera;  // Without one, the main camera.
  std::vector<Engine::Handle<Engine::SceneObject>> selection;
  Engine::Event<> edited;  // An editor raises it whenever the scene changes outside play.
};

// Carries an InvalidDestinationComponent on a scene object.
class SceneInvalidDestination : public Engine::Component {
 public:
  InvalidDestinationComponent marker;

 protected:
  void OnStart() override;
};

}  // namespace Brask
