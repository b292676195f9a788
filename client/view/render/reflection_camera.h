// The scene mirrored in water or a floor.
#pragma once

#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace Brask {

// In every frame, renders the camera beside it from below a level plane into the global "_CameraReflectionTex".
class ReflectionCamera : public Engine::Component, public Engine::ImageEffect {
 public:
  // The screen's size over the texture's. It counts from the next texture on; values below 1 are ignored.
  static int32_t rtScale();
  static void SetRtScale(int32_t scale);

  // Takes the associated camera's view, and makes the texture.
  void InitCameraParam();
  // Blurs the reflection.
  void OnImageRendered(Engine::RenderTexture& source, Engine::RenderTexture& destination) override;

  Engine::Handle<Engine::Camera> associatedCamera;
  Engine::Handle<Engine::Transform> mirrorPlaneTransform;
  Engine::Handle<Engine::Shader> renderShader;  // Replaces the shaders of what has the tag "RenderObject".
  Engine::Vec4 blurScale;
  Engine::Handle<Engine::Shader> blurShader;
  Engine::Color reflectColor = Engine::kWhite;
  Engine::Transient<Engine::Handle<Engine::RenderTexture>> rt;

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override { Engine::Destroy(m_Material.get()); }

 private:
  bool HasCameras();
  void Publish();

  Engine::Transient<Engine::Handle<Engine::Material>> m_Material;
  Engine::Handle<Engine::Camera> rfCamera;
};

}  // namespace Brask
