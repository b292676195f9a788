// The render pipeline: features queue passes, which run in the order of their stages for each camera.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/command_buffer.h"

namespace Brask::Engine {

// The gaps leave room for offsets.
enum class RenderStage {
  AfterPrePasses = 100,
  BeforeOpaque = 200,
  AfterOpaque = 300,
  AfterSkybox = 400,
  BeforeTransparent = 500,
  BeforePostProcessing = 600,
  AfterPostProcessing = 700,
};

class RenderPass {
 public:
  explicit RenderPass(RenderStage stage, int32_t offset = 0) : order_(static_cast<int32_t>(stage) + offset) {}
  virtual ~RenderPass() = default;

  int32_t order() const { return order_; }
  // Each pass begins with the camera's image as the target.
  virtual void Execute(RenderContext& context) = 0;
  // After the camera's last pass.
  virtual void Cleanup(CommandBuffer& commands) {}

 private:
  int32_t order_;
};

using PassQueue = std::vector<Ptr<RenderPass>>;

class RenderFeature : public Object {
 public:
  // When the pipeline takes the feature.
  virtual void OnCreate() {}
  // For every camera, while the feature is active.
  virtual void QueuePasses(Camera& camera, PassQueue& queue) = 0;

  bool active = true;
};

enum class UIBlurLevel { LowUIBlur = 0, HighUIBlur = 1 };

class RenderPipeline {
 public:
  void AddFeature(std::string name, RenderFeature& feature);
  const std::vector<Handle<RenderFeature>>& features() const { return features_; }

  void Render(Camera& camera, RenderTexture& image, const ShaderReplacement& replacement);

  // For the client's blur feature to read.
  bool enableUIBlur = false;
  UIBlurLevel uiBlurLevel = UIBlurLevel::LowUIBlur;

 private:
  std::vector<Handle<RenderFeature>> features_;
};

RenderPipeline& Pipeline();

// The settings of one post effect.
struct VolumeSettings {
  virtual ~VolumeSettings() = default;
};

class PostProcessProfile final : public Object {
 public:
  std::vector<std::shared_ptr<VolumeSettings>> settings;
};

class PostProcessVolume : public Component {
 public:
  // The enabled volumes with a profile and a weight above 0, highest priority first.
  static std::vector<Ptr<PostProcessVolume>> InForce();

  Handle<PostProcessProfile> profile;
  bool isGlobal = true;
  float weight = 1;
  float priority = 0;
};

// From the first volume in force that has such settings; the defaults without one.
template <std::derived_from<VolumeSettings> T>
T ActiveVolumeSettings() {
  for (const Ptr<PostProcessVolume> volume : PostProcessVolume::InForce()) {
    for (const auto& settings : volume->profile->settings) {
      if (const auto* match = dynamic_cast<const T*>(settings.get())) return *match;
    }
  }
  return {};
}

}  // namespace Brask::Engine
