/*
 * Builds a stack of shells by cloning the target and giving each clone its own copy of the shell
 * material, a later render queue and a larger layer offset. Starting takes the count for the
 * quality level, clears old shells and creates new ones, and each update then moves them to the
 * target or lets them trail it.
 */
#include "client/view/effect/shell_material_controller.h"

#include <cmath>

#include "core/base/arith.h"
#include "platform/scene/layers.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"

namespace Brask {

using namespace Engine;

namespace {

constexpr const char* kShellName = "Shell";

// The renderer owns the new material, which so goes with the shell, and goes on sharing any further ones.
void ReplaceFirstMaterial(Renderer& renderer, Material& material) {
  Materials materials = renderer.sharedMaterials;
  renderer.SetOwnMaterials({material});
  renderer.sharedMaterials = std::move(materials);
  renderer.SetSharedMaterial(material);
}

}  // namespace

void ShellMaterialController::OnStart() {
  if (Application().isPlaying) GetLayerCountConfig();
  UpdateShellRunTime();
}

// The first matching entry wins; without one, LayerCount keeps its value.
void ShellMaterialController::GetLayerCountConfig() {
  for (const LayerCountConfig& config : layerCountConfigs) {
    if (ToInt(config.qualityLevel) != Quality().level) continue;
    LayerCount = config.layerCount;
    return;
  }
}

void ShellMaterialController::UpdateShellRunTime() {
  // An empty list does not mean that there are no shells: children may be left that this list does
  // not know, so they are then sought by name.
  layers.empty() ? ClearShellEditor() : ClearShellRunTime();
  CreateShell();
}

void ShellMaterialController::UpdateShellEditor() {
  ClearShellEditor();
  CreateShell();
}

void ShellMaterialController::CreateShell() {
  if (!Target || LayerCount <= 0) return;
  const int32_t firstQueue = Target->sharedMaterial()->renderQueue() + 1;
  // Only forgets the handles. Shells still standing have to be cleared beforehand, as both update
  // methods do.
  layers.clear();
  for (int32_t i = 0; i < LayerCount; ++i) layers.emplace_back(CreateLayer(i, firstQueue + i));
}

SceneObject& ShellMaterialController::CreateLayer(int32_t index, int32_t renderQueue) const {
  Material& material = Create<Material>(*ShellMaterial);
  material.SetRenderQueue(renderQueue);

  SceneObject& shell = Target->object().Clone(Target->transform().position(), Target->transform().rotation());
  shell.SetName(kShellName);
  shell.transform().SetParent(&transform());
  shell.layer = LayerOf("Model");

  Renderer& renderer = *shell.GetComponent<Renderer>();
  ReplaceFirstMaterial(renderer, material);
  // With 10 layers and a Power of 0.5, shell 0 gets 0, shell 5 about 0.71 and shell 9 about 0.95,
  // so the offset stays below 1.
  const float depth = static_cast<float>(index) * (1 / static_cast<float>(LayerCount));
  renderer.propertyBlock.SetFloat("_LayerOffset", std::pow(depth, Power));
  return shell;
}

void ShellMaterialController::ClearShellRunTime() {
  for (const Handle<SceneObject>& shell : std::exchange(layers, {})) Destroy(shell);
}

void ShellMaterialController::ClearShellEditor() {
  // Goes backwards, because destroying a child at once shifts the indices of those after it.
  for (int32_t i = transform().childCount() - 1; i >= 0; --i) {
    SceneObject& child = transform().Child(i).object();
    if (child.name() == kShellName) DestroyImmediate(child);
  }
}

void ShellMaterialController::UpdateShellTrans() {
  constexpr float kCatchUpRate = 100;
  if (!Target || LayerCount < 1) return;
  const Vec3 position = Target->transform().position();
  const Quat rotation = Target->transform().rotation();

  for (int32_t i = 0; i < Count(layers); ++i) {
    if (!layers[i]) continue;
    Transform& shell = layers[i]->transform();
    if (!IsDynamic) {
      shell.SetPosition(position);
      shell.SetRotation(rotation);
      continue;
    }
    const float pull = std::pow(Elastic, glm::distance(shell.position(), position));
    // With no distance left, pull is 1; a Delay of 10 and a frame of 0.02 seconds then give the
    // first shell a share of 0.2 and the fourth 0.05. Delay must not be 0. Rotation follows at
    // half the share.
    const float share = pull * kCatchUpRate / (Delay * static_cast<float>(i + 1)) * Time().deltaTime();
    shell.SetPosition(Lerp(shell.position(), position, share));
    shell.SetRotation(Lerp(shell.rotation(), rotation, share * 0.5f));
  }
}

}  // namespace Brask
