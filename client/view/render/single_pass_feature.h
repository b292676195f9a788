// What the game's render features share.
#pragma once

#include "platform/render/pipeline.h"

namespace Brask {

// A feature with one pass, which fills one named command buffer for each camera.
class SinglePassFeature : public Engine::RenderFeature {
 public:
  SinglePassFeature(const SinglePassFeature&) = delete;

  void QueuePasses(Engine::Camera& camera, Engine::PassQueue& queue) final {
    if (SetUpFor(camera)) queue.emplace_back(&pass_);
  }

 protected:
  SinglePassFeature(const char* bufferName, Engine::RenderStage stage, int32_t offset = 0)
      : pass_(*this, bufferName, stage, offset) {}

  // False leaves the pass out for this camera.
  virtual bool SetUpFor(Engine::Camera& camera) { return true; }
  virtual void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) = 0;
  // After the camera's last pass.
  virtual void Cleanup(Engine::CommandBuffer& commands) {}

 private:
  class Pass final : public Engine::RenderPass {
   public:
    Pass(SinglePassFeature& feature, const char* bufferName, Engine::RenderStage stage, int32_t offset)
        : RenderPass(stage, offset), feature_(feature), commands_(bufferName) {}

    void Execute(Engine::RenderContext& context) override {
      feature_.Record(context, commands_);
      context.Execute(commands_);
    }
    void Cleanup(Engine::CommandBuffer& commands) override { feature_.Cleanup(commands); }

   private:
    SinglePassFeature& feature_;
    Engine::CommandBuffer commands_;
  };

  Pass pass_;
};

// A single pass with a material of its own, made when the pipeline takes the feature. Without the shader there is none.
class MaterialFeature : public SinglePassFeature {
 public:
  void OnCreate() override {
    Engine::Destroy(std::exchange(material_, nullptr));
    if (const auto shader = Engine::Shader::Find(shaderName_)) material_ = Engine::Create<Engine::Material>(shader);
  }

 protected:
  MaterialFeature(const char* shaderName, const char* bufferName, Engine::RenderStage stage, int32_t offset = 0)
      : SinglePassFeature(bufferName, stage, offset), shaderName_(shaderName) {}

  const Engine::Handle<Engine::Material>& material() const { return material_; }
  bool SetUpFor(Engine::Camera& camera) override { return static_cast<bool>(material_); }
  void TearDown() override { Engine::Destroy(material_); }

 private:
  const char* shaderName_;
  Engine::Handle<Engine::Material> material_;
};

}  // namespace Brask
