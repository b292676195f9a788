// Fades a model in and out.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/render/renderer.h"

namespace Brask {

// Works on the own materials of the skinned renderers that are below it when it is created.
class TransparentEffect : public Engine::Component {
 public:
  using Callback = std::function<void()>;

  bool IsTransparent() const { return m_IsTransparent; }
  void EnableTransparent();
  // Ends a fade without its callback.
  void DisableTransparent();
  void ChangeMaterialToTransparent(Engine::Material& material);
  void ChangeMaterialToOpaque(Engine::Material& material) const;

  float GetAlpha() const { return m_Alpha; }
  void SetAlpha(float alpha);
  // Each replaces a running fade.
  void FadeIn(float duration, Callback callback) { FadeTo(1, duration, std::move(callback)); }
  void FadeOut(float duration, Callback callback) { FadeTo(0, duration, std::move(callback)); }

  int32_t m_DepthRenderQueue = 3101;  // Only kept for the scripts.
  int32_t m_TextureRenderQueue = 3102;

 protected:
  void OnCreate() override;

 private:
  std::vector<Ptr<Engine::Material>> ModelMaterials() const;
  void FadeTo(float target, float duration, Callback callback);
  Engine::Routine Fade(float target, float duration, Callback callback);

  float m_Alpha = 1;
  bool m_IsTransparent = false;
  int32_t m_LastRenderQueue = -1;
  std::map<int32_t, int32_t> m_LastRenderQueueCache;  // By material id.
  std::vector<Engine::Handle<Engine::SkinnedMeshRenderer>> renderers;
};

}  // namespace Brask
