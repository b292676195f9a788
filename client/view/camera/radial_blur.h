// Image effects on a camera.
#pragma once

#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace Brask {

// It disables itself on a device without image effects.
class PostEffectsBase : public Engine::Component {
 public:
  static bool CheckSupport();
  // None when the shader is missing or unsupported. A material of another shader is replaced by a new one.
  static Ptr<Engine::Material> CheckShaderAndCreateMaterial(Ptr<Engine::Shader> shader,
                                                            Engine::Handle<Engine::Material>& material);

  Ptr<Engine::Camera> MainCamera();
  Ptr<Engine::Material> TargetMaterial();

  Engine::Handle<Engine::Shader> targetShader;

 protected:
  void OnStart() override;
  void OnDestroy() override { Engine::Destroy(targetMaterial); }

 private:
  Engine::Handle<Engine::Camera> mainCamera;
  Engine::Transient<Engine::Handle<Engine::Material>> targetMaterial;
};

// Blurs away from a point of the screen, which may follow a target.
class RadialBlur : public PostEffectsBase, public Engine::ImageEffect {
 public:
  void OnImageRendered(Engine::RenderTexture& source, Engine::RenderTexture& destination) override;

  float sampleOffset = 0.01f;
  float radius = 0;
  float centerX = 0.5f;  // Fractions of the screen.
  float centerY = 0.5f;
  bool trackTarget = false;
  Engine::Handle<Engine::Transform> target;

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  Engine::Handle<Engine::Camera> _mainCamera;
};

}  // namespace Brask
