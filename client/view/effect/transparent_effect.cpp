#include "client/view/effect/transparent_effect.h"

#include "core/base/arith.h"
#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"

namespace Brask {

using namespace Engine;

namespace {

namespace TransparentEffectShaderIDs {
const PropertyId Color = "_Color";
const PropertyId SrcBlend = "_SrcBlend";
const PropertyId DstBlend = "_DstBlend";
const PropertyId ZWrite = "_ZWrite";
}  // namespace TransparentEffectShaderIDs
namespace Ids = TransparentEffectShaderIDs;

enum class BlendFactor { Zero = 0, One = 1, SourceAlpha = 5, OneMinusSourceAlpha = 10 };

void SetBlending(Material& material, bool blended) {
  material.tags["RenderType"] = blended ? "Transparent" : "";
  material.SetInt(Ids::SrcBlend, ToInt(blended ? BlendFactor::SourceAlpha : BlendFactor::One));
  material.SetInt(Ids::DstBlend, ToInt(blended ? BlendFactor::OneMinusSourceAlpha : BlendFactor::Zero));
  material.SetInt(Ids::ZWrite, 1);
  material.SetKeyword("_ALPHABLEND_ON", blended);
  material.SetKeyword("_ALPHAPREMULTIPLY_ON", false);
}

void WriteAlpha(Material& material, float alpha) {
  if (material.HasProperty(Ids::Color)) material.SetColor(Ids::Color, material.GetColor(Ids::Color).WithAlpha(alpha));
}

}  // namespace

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
  m_LastRenderQueue = m_LastRenderQueueCache[material.id()] = material.renderQueue();
  SetBlending(material, true);
  material.SetRenderQueue(m_TextureRenderQueue);
}

void TransparentEffect::ChangeMaterialToOpaque(Material& material) const {
  SetBlending(material, false);
  WriteAlpha(material, 1);
  const auto cached = m_LastRenderQueueCache.find(material.id());
  material.SetRenderQueue(cached == m_LastRenderQueueCache.end() ? m_LastRenderQueue : cached->second);
}

void TransparentEffect::SetAlpha(float alpha) {
  m_Alpha = alpha;
  for (const auto material : ModelMaterials()) WriteAlpha(*material, alpha);
}

void TransparentEffect::FadeTo(float target, float duration, Callback callback) {
  StopAllRoutines();
  EnableTransparent();
  StartRoutine(Fade(target, duration, std::move(callback)));
}

Routine TransparentEffect::Fade(float target, float duration, Callback callback) {
  const float begin = m_Alpha;
  for (float elapsed = 0; duration > 0 && elapsed <= duration; elapsed += Time().deltaTime()) {
    SetAlpha(begin + elapsed * (target - begin) / duration);
    co_await NextFrame();
  }
  SetAlpha(target);
  if (callback) callback();
}

}  // namespace Brask
