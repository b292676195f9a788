// Draws a model a second time with a buff's material: a glow, ice or stone.
#pragma once

#include <vector>

#include "client/view/render/single_pass_feature.h"
#include "platform/scene/transform.h"

namespace Brask {

// Anything that AddtionalEffectFeature draws. It must be removed from the feature before it goes.
class ModelSO {
 public:
  virtual void DrawRender(Engine::CommandBuffer& commands) = 0;

 protected:
  ~ModelSO() = default;
};

// Draws what is registered, oldest first, ahead of the transparent objects.
class AddtionalEffectFeature final : public SinglePassFeature {
 public:
  AddtionalEffectFeature() : SinglePassFeature("Render Effect", Engine::RenderStage::BeforeTransparent) {}

  static void AddModelSOs(ModelSO& model);
  static void RemoveModelSOs(ModelSO& model);
  static bool FindModelSOs(const ModelSO& model);

  // Forgets what was registered; model effects come back in their next frame.
  void OnCreate() override;

 private:
  void Record(Engine::RenderContext& context, Engine::CommandBuffer& commands) override;
};

// Sits directly below the model, and draws its skinned meshes while it has a buff material.
class ModelEffect : public Engine::Component, public ModelSO {
 public:
  void DrawRender(Engine::CommandBuffer& commands) override;
  // Copies and tints the buff material anew.
  void ReCheckMaterial();
  void SetEnableChange() { enableChange = true; }

  Engine::Color _Color = Engine::kWhite;  // Multiplies the buff material's own colour.
  int32_t PassNum = 0;
  Engine::Handle<Engine::Material> buffMat;
  bool enableChange = false;

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override { AddtionalEffectFeature::RemoveModelSOs(*this); }
  void OnDestroy() override { DropMaterial(); }

 private:
  void Register();
  void Tint();
  void DropMaterial();

  Engine::Color lastcolor;
  Engine::Transient<Engine::Handle<Engine::Material>> lastBuffMat;
  Engine::Transient<Engine::Handle<Engine::Material>> m_Material;
  Engine::Handle<Engine::Transform> EffectTarget;
  std::vector<Engine::Handle<Engine::Renderer>> renderers;
};

}  // namespace Brask
