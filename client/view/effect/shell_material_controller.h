// Fur and layered glow, as a stack of copies of a model.
#pragma once

#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"

namespace Brask {

// The engine's quality levels, by their index.
enum class QualityLevel { Fast, Low, Mid, High, Ultra };

// The number of shells at one quality level.
struct LayerCountConfig {
  QualityLevel qualityLevel = QualityLevel::Fast;
  int32_t layerCount = 0;
};

// The shells are its children, named "Shell". It must not be on or below the target's object, which is what is copied.
class ShellMaterialController : public Engine::Component {
 public:
  void UpdateShellRunTime();
  void UpdateShellEditor();
  void CreateShell();
  // Destroys the shells that it made, at the end of the frame.
  void ClearShellRunTime();
  // Destroys every child that is a shell, at once.
  void ClearShellEditor();
  // Takes the layer count of the present quality level, if one is listed.
  void GetLayerCountConfig();
  void UpdateShellTrans();

  Engine::Handle<Engine::Renderer> Target;
  Engine::Handle<Engine::Material> ShellMaterial;
  bool isEditFur = false;
  int32_t LayerCount = 10;
  float Power = 0.5f;      // Below 1, the shells crowd toward the outside.
  bool IsDynamic = false;  // The shells trail the target, the outer ones more.
  float Delay = 1;
  float Elastic = 2;
  std::vector<LayerCountConfig> layerCountConfigs;
  std::vector<Engine::Handle<Engine::SceneObject>> layers;

 protected:
  void OnStart() override;
  void OnUpdate() override { UpdateShellTrans(); }

 private:
  Engine::SceneObject& CreateLayer(int32_t index, int32_t renderQueue) const;
};

}  // namespace Brask
