// The render features that send the whole camera image through a material.
#pragma once

#include "client/view/render/single_pass_feature.h"

namespace Brask {

// The volume settings of the radial blur.
struct PostRadialBlur : Engine::VolumeSettings {
  int32_t FocusDetail = 0;
  float FocusPower = 0;
  Engine::Vec2 FocusScreenPosition;
};

// The radial blur of the volume in force.
class WhiteRenderFeature final : public MaterialFeature {
 public:
  static constexpr const char* kShader = "PostEffect/White";

  WhiteRenderFeature() : MaterialFeature(kShader, "Render White Effects", Engine::RenderStage::BeforePostProcessing) {}
  void OnCreate() override;

 private:
  bool SetUpFor(Engine::Camera& camera) override;
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
};

// Black and white, or a blur, as its shader decides.
class BlackToWhiteAndBlurRenderFeature final : public MaterialFeature {
 public:
  static constexpr const char* kShader = "PostEffect/BlackToWhiteAndBlur";

  BlackToWhiteAndBlurRenderFeature()
      : MaterialFeature(kShader, "Render BlackToWhiteOrBlur Effects", Engine::RenderStage::BeforePostProcessing) {}
  void OnCreate() override;

 private:
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
};

// A moving texture behind the opaque objects.
class DesignerFeature final : public MaterialFeature {
 public:
  static constexpr const char* kShader = "PostEffect/Designer";

  DesignerFeature() : MaterialFeature(kShader, "Render DesignerTexture", Engine::RenderStage::BeforeOpaque) {}

  Engine::Handle<Engine::Texture> tex;
  float speed = 0;
  float scale = 0;
  float rotate = 0;
  float size = 0;

 private:
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
};

// Lays the ambient occlusion over the opaque objects.
class SSAOBlitFeature final : public MaterialFeature {
 public:
  static constexpr const char* kShader = "PostEffect/SSAOBlit";

  SSAOBlitFeature() : MaterialFeature(kShader, "SSAO Blit", Engine::RenderStage::AfterOpaque, 2) {}

  Engine::Color color = Engine::kBlack;

 private:
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
};

}  // namespace Brask
