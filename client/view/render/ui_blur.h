// The blur of the game image behind full-screen panels.
#pragma once

#include "client/view/render/single_pass_feature.h"

namespace Brask {

// While the pipeline's `enableUIBlur` is set, blurs one camera's finished image into the global texture "UIBlurTex".
// It clears that switch itself once the blur has faded out.
class VorlUIBlurPass final : public SinglePassFeature {
 public:
  VorlUIBlurPass() : SinglePassFeature("UI Blur Pass", Engine::RenderStage::AfterPostProcessing) {}

  // The change of strength a second. A rising blur starts from 0.3, any other from 1.
  static void ChangeUIBlur(float speed);
  // From 0.1 to 1.
  static float scale();

  Engine::Handle<Engine::Material> blurMaterial;
  Engine::Handle<Engine::Camera> sourceCamera;  // Without one, the main camera.

 private:
  bool SetUpFor(Engine::Camera& camera) override;
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
  void TearDown() override { Engine::Destroy(output_); }

  void FitOutput(const Engine::Vec2Int& size);
  void RecordHighBlur(const Engine::TargetRef& source, Engine::CommandBuffer& commands) const;
  void RecordLowBlur(const Engine::TargetRef& source, Engine::CommandBuffer& commands) const;

  Engine::Handle<Engine::Texture> output_;
};

}  // namespace Brask
