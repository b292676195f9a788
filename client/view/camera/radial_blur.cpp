/*
 * Draws a radial blur over a camera's picture, around a centre that can follow a target. The start
 * step disables the effect where the device lacks image effects. The late update places the
 * centre, and the render step hands it to the material.
 */
#include "client/view/camera/radial_blur.h"

#include "platform/render/frame_record.h"
#include "platform/scene/scene_object.h"
#include "platform/system/application.h"
#include "platform/system/log.h"

namespace Brask {

using namespace Engine;

bool PostEffectsBase::CheckSupport() {
  if (Device().supportsImageEffects) return true;
  LogWarning("This platform does not support image effects or render textures.");
  return false;
}

// Gives null for a missing or unsupported shader, reuses a material that already has this shader,
// and otherwise puts a new one in the caller's handle.
Ptr<Material> PostEffectsBase::CheckShaderAndCreateMaterial(Ptr<Shader> shader, Handle<Material>& material) {
  if (!shader || !shader->supported) return nullptr;
  if (material && material->shader() == shader) return material;
  material = Create<Material>(shader);
  material->hideFlags = kNotSaved;
  return material;
}

Ptr<Camera> PostEffectsBase::MainCamera() {
  if (!mainCamera) mainCamera = object().GetComponent<Camera>();
  return mainCamera;
}

Ptr<Material> PostEffectsBase::TargetMaterial() {
  // The call below only overwrites the handle, so a material of another shader is destroyed first.
  if (targetMaterial && targetMaterial->shader() != targetShader) DestroyImmediate(*targetMaterial);
  return CheckShaderAndCreateMaterial(targetShader, targetMaterial);
}

void PostEffectsBase::OnStart() {
  if (!CheckSupport()) SetEnabled(false);
}

void RadialBlur::OnCreate() {
  if (!targetShader) targetShader = Shader::Find("Effects/RadialBlur");
  _mainCamera = MainCamera() ? MainCamera() : Camera::Main();
}

void RadialBlur::OnLateUpdate() {
  if (!trackTarget || !_mainCamera || !target) return;
  const Vec3 onScreen = _mainCamera->WorldToScreenPoint(target->position());
  // Pixels become a fraction of the screen, and a target beyond the edge is held there: on a width
  // of 1920, 480 gives 0.25 and 2400 gives 1.
  centerX = Clamp01(onScreen.x / static_cast<float>(Screen().width));
  centerY = Clamp01(onScreen.y / static_cast<float>(Screen().height));
}

void RadialBlur::OnImageRendered(RenderTexture& source, RenderTexture& destination) {
  // Fetched for every picture, so a changed targetShader takes effect at the next one.
  const Ptr<Material> material = TargetMaterial();
  if (material) {
    material->SetFloat("_SampleOffset", sampleOffset);
    material->SetVector("_Center", {centerX, centerY, 0, 0});
    material->SetFloat("_Radius", radius);
  }
  Copy(source, destination, material);
}

}  // namespace Brask
