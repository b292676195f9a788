// The render features that draw the scene's objects again, by a shader pass or under another light.
#pragma once

#include "client/view/render/single_pass_feature.h"
#include "platform/scene/transform.h"

namespace Brask {

// The lighting of the other space.
class OtherSpaceDrawSO final : public Engine::Object {
 public:
  Engine::Vec4 selfAmaient0;
  Engine::Vec4 selfAmaient1;
  Engine::Vec4 selfAmaient2;
  Engine::Vec4 mainLightPosition;
  Engine::Vec4 mainLightColor;
};

// Draws some layers under their own lighting, while it has such settings.
class OtherSpaceDrawFeature final : public SinglePassFeature {
 public:
  OtherSpaceDrawFeature() : SinglePassFeature("Draw Other", Engine::RenderStage::AfterOpaque) {}

  Engine::LayerMask m_Layer;
  Engine::Handle<OtherSpaceDrawSO> m_OtherSpaceDrawSO;

 private:
  bool SetUpFor(Engine::Camera& camera) override { return static_cast<bool>(m_OtherSpaceDrawSO); }
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
};

// While enabled, switches the pipeline's feature named "OtherSpaceDrawFeature" on and gives it this scene's lighting.
class SetFeatureSO : public Engine::Component {
 public:
  Engine::Handle<OtherSpaceDrawSO> m_OtherSpaceDrawSO;

 protected:
  void OnEnable() override;
  void OnUpdate() override { HandOver(); }
  void OnDisable() override;

 private:
  void HandOver();

  Engine::Handle<OtherSpaceDrawFeature> m_OtherSpaceDrawFeature;
};

// The shadows that PlaneShadow sets up.
class PlaneShadowPassFeature final : public SinglePassFeature {
 public:
  PlaneShadowPassFeature() : SinglePassFeature("PlaneShadow pass", Engine::RenderStage::AfterOpaque) {}

 private:
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
};

// The mirror images that shaders draw themselves, while there is a mirror.
class OutputReflectionRenderTexFeature final : public SinglePassFeature {
 public:
  OutputReflectionRenderTexFeature() : SinglePassFeature("Reflection Pass", Engine::RenderStage::BeforeOpaque) {}

  static Engine::Handle<Engine::Transform>& trans();

  Engine::LayerMask layer;

 private:
  bool SetUpFor(Engine::Camera& camera) override { return static_cast<bool>(trans()); }
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
};

// A texture of screen offsets for distortion; 0.5 is no offset.
class SetWarpFeature final : public SinglePassFeature {
 public:
  SetWarpFeature() : SinglePassFeature("SetWarp Prepass", Engine::RenderStage::AfterSkybox) {}

 private:
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
  void Cleanup(Engine::CommandBuffer& commands) override;
};

// A texture of the opaque objects' depths and normals.
class DepthNormalsFeature final : public MaterialFeature {
 public:
  static constexpr const char* kShader = "Hidden/Internal-DepthNormalsTexture";

  DepthNormalsFeature() : MaterialFeature(kShader, "DepthNormals Prepass", Engine::RenderStage::AfterPrePasses) {}

 private:
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
  void Cleanup(Engine::CommandBuffer& commands) override;
};

}  // namespace Brask
