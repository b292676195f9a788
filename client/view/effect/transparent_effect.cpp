/*
 * Switches a model's materials to alpha blending, fades their alpha over several frames and puts
 * them back to opaque. FadeTo stops a running routine, makes the model transparent and starts
 * Fade, which works through SetAlpha. The materials stay blended after a fade, even at alpha 1,
 * until DisableTransparent restores their render queues.
 */
#include "client/view/effect/transparent_effect.h"

#include "client/view/effect/transparent_blending.h"
#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"

namespace Brask {

using namespace Engine;

using TransparentBlending::SetBlending;
using TransparentBlending::SetColorAlpha;

void TransparentEffect::OnCreate() {
  const auto found = object().GetComponentsInChildren<SkinnedMeshRenderer>();
  renderers.assign(found.begin(), found.end());
}

std::vector<Ptr<Material>> TransparentEffect::ModelMaterials() const {
  std::vector<Ptr<Material>> materials;
  for (const auto& renderer : renderers) {
    if (!renderer) continue;
    for (const Handle<Material>& material : renderer->OwnMaterials()) {
      if (material) materials.push_back(material.ptr());
    }
  }
  return materials;
}

void TransparentEffect::EnableTransparent() {
  // The second test keeps a repeated call from remembering m_TextureRenderQueue as the queue to
  // restore.
  if (renderers.empty() || m_IsTransparent) return;
  for (const auto material : ModelMaterials()) ChangeMaterialToTransparent(*material);
  m_IsTransparent = true;
}

void TransparentEffect::DisableTransparent() {
  if (!m_IsTransparent) return;
  StopAllRoutines();
  m_Alpha = 1;
  for (const auto material : ModelMaterials()) ChangeMaterialToOpaque(*material);
  m_IsTransparent = false;
}

void TransparentEffect::ChangeMaterialToTransparent(Material& material) {
  // The single value holds the queue of the last material changed, the fallback for an id that is
  // not in the map.
  m_LastRenderQueue = m_LastRenderQueueCache[material.id()] = material.renderQueue();
  SetBlending(material, true);
  material.SetRenderQueue(m_TextureRenderQueue);
}

void TransparentEffect::ChangeMaterialToOpaque(Material& material) const {
  SetBlending(material, false);
  SetColorAlpha(material, 1);
  const auto cached = m_LastRenderQueueCache.find(material.id());
  material.SetRenderQueue(cached == m_LastRenderQueueCache.end() ? m_LastRenderQueue : cached->second);
}

void TransparentEffect::SetAlpha(float alpha) {
  m_Alpha = alpha;
  for (const auto material : ModelMaterials()) SetColorAlpha(*material, alpha);
}

void TransparentEffect::FadeTo(float target, float duration, Callback callback) {
  StopAllRoutines();
  EnableTransparent();
  StartRoutine(Fade(target, duration, std::move(callback)));
}

Routine TransparentEffect::Fade(float target, float duration, Callback callback) {
  // A fade that replaces another goes on from the alpha it had reached. From 1 to 0 over 2
  // seconds, 0.5 seconds in gives 1 + 0.5 * -1 / 2 = 0.75.
  const float begin = m_Alpha;
  for (float elapsed = 0; duration > 0 && elapsed <= duration; elapsed += Time().deltaTime()) {
    SetAlpha(begin + elapsed * (target - begin) / duration);
    co_await NextFrame();
  }
  // Lands exactly on the target, and without any steps when the duration is 0 or less.
  SetAlpha(target);
  if (callback) callback();
}

}  // namespace Brask
