/*
 * Fades, dissolves and re-layers the renderers of a view object, and undoes it again. The fade and
 * dissolve controllers both work through SkinMaterials, which records the shared materials at
 * construction, lets edits reach the renderers' own materials, and on Restore swaps the record
 * back in. As both may cover the same renderers, a restore through one also drops what the other
 * had written. The layer controller leaves materials alone and derives its target layers from
 * those recorded at construction.
 */
#include "client/view/objects/appearance_controls.h"

#include <algorithm>

#include "client/view/effect/transparent_blending.h"

namespace Brask {
namespace {

using Engine::Handle;
using Engine::Material;
using Engine::PropertyId;

const PropertyId P_DeadDissolve("_DeadDosslve");
const PropertyId P_Dissolution("_Dissolution");
const PropertyId P_DissolvePlane("_DissolvePlane");
constexpr const char* kDeadDissolveKeyword = "DEAD_DOSSLVE";

using TransparentBlending::SetBlending;
using TransparentBlending::SetColorAlpha;

}  // namespace

SkinMaterials::SkinMaterials(const Engine::SceneObject& object) {
  for (const auto renderer : object.GetComponentsInChildren<Engine::SkinnedMeshRenderer>()) {
    skins_.push_back({renderer, renderer->sharedMaterials});
  }
}

// Reads the renderer's present list, so it needs no record of when copies were made. With {A, B}
// recorded and {C, B} present, where the renderer owns C, the result is {C}.
Engine::Materials SkinMaterials::Skin::Copies() const {
  Engine::Materials copies;
  if (!renderer) return copies;
  for (const Handle<Material>& material : renderer->sharedMaterials) {
    if (renderer->Owns(material) && !Contains(shared, material)) copies.push_back(material);
  }
  return copies;
}

void SkinMaterials::ForEachOwnMaterial(const std::function<void(Material&)>& visit) const {
  for (const Skin& skin : skins_) {
    if (!skin.renderer) continue;
    for (const Handle<Material>& material : skin.renderer->OwnMaterials()) {
      if (material) visit(*material);
    }
  }
}

bool SkinMaterials::HasCopies() const {
  return std::any_of(skins_.begin(), skins_.end(), [](const Skin& skin) { return !skin.Copies().empty(); });
}

void SkinMaterials::Restore() const {
  for (const Skin& skin : skins_) {
    // The copies must be destroyed before the assignment below, because Copies looks for them in
    // the list that it replaces.
    for (const Handle<Material>& copy : skin.Copies()) {
      if (copy) Engine::DestroyImmediate(*copy);
    }
    if (skin.renderer) skin.renderer->sharedMaterials = skin.shared;
  }
}

void TransparentControl::EnableTransparent() {
  // A second call changes nothing, and without skinned meshes the object never counts as
  // transparent.
  if (renderers.empty() || m_IsTransparent) return;
  renderers.ForEachOwnMaterial([this](Material& material) { ChangeMaterialToTransparent(material); });
  m_IsTransparent = true;
}

void TransparentControl::DisableTransparent() {
  if (m_IsTransparent) Reset();
}

void TransparentControl::Reset() {
  // SetAlpha can make copies while the flag is still false; HasCopies catches those.
  if (m_IsTransparent || renderers.HasCopies()) renderers.Restore();
  m_Alpha = 1;
  m_IsTransparent = false;
}

void TransparentControl::SetAlpha(float alpha) {
  // Kept so that SetAlpha without an argument can apply it again later.
  m_Alpha = alpha;
  renderers.ForEachOwnMaterial([alpha](Material& material) { SetColorAlpha(material, alpha); });
}

void TransparentControl::ChangeMaterialToTransparent(Material& material) const {
  SetBlending(material, true);
  material.SetRenderQueue(m_TextureRenderQueue);
}

void TransparentControl::ChangeMaterialToOpaque(Material& material) const {
  SetBlending(material, false);
  SetColorAlpha(material, 1);
  material.SetRenderQueue(m_LastRenderQueue);
}

void TransparentControl::Destroy() {
  // The restore needs the recorded materials, so it comes before they are dropped.
  DisableTransparent();
  renderers = {};
}

void DissolveControl::EnableDissolve() {
  SetDissolveProps(0, 1, /*resetDead=*/true);
  isDirty = true;
}

void DissolveControl::DisableDissolve() {
  if (isDirty) Reset();
}

void DissolveControl::Reset() {
  if (isDirty || renderers.HasCopies()) renderers.Restore();
  isDirty = false;
}

// Without resetDead only the dissolution is written. With it, exactly 0 or 1 switches the keyword,
// and 1 also puts the plane at the object's present height; 0.5 would write the two floats and
// leave keyword and plane alone.
void DissolveControl::SetDissolveProps(float dissolution, float deadDissolve, bool resetDead) {
  renderers.ForEachOwnMaterial([&](Material& material) {
    material.SetFloat(P_Dissolution, dissolution);
    if (!resetDead) return;
    if (deadDissolve == 0) material.SetKeyword(kDeadDissolveKeyword, false);
    if (deadDissolve == 1) {
      material.SetKeyword(kDeadDissolveKeyword, true);
      material.SetFloat(P_DissolvePlane, transform->position().y);
    }
    material.SetFloat(P_DeadDissolve, deadDissolve);
  });
}

void DissolveControl::SetDissolution(float dissolution) {
  m_Dissolution = dissolution;
  SetDissolveProps(dissolution, 0, /*resetDead=*/false);
}

void DissolveControl::Destroy() {
  DisableDissolve();
  transform = nullptr;
  renderers = {};
}

LayerControl::LayerControl(const Engine::SceneObject& object) {
  for (const auto renderer : object.GetComponentsInChildren<Engine::Renderer>()) {
    // An object with two renderers is listed twice, which only sets the same layer twice.
    defaultLayerChildrensDic[renderer->object().layer].emplace_back(renderer->object());
  }
}

void LayerControl::MoveToHighlightLayer() {
  // The choice rests on the recorded layer, not the present one, so repeated calls give the same
  // result.
  MoveEach([](int32_t ownLayer) { return ownLayer == ModelLayer ? HighlightModelLayer : HightlightDefaultLayer; });
}

void LayerControl::MoveToNomalLayer() {
  MoveEach([](int32_t ownLayer) { return ownLayer; });
}

void LayerControl::MoveEach(int32_t (*targetOf)(int32_t ownLayer)) {
  // This blocks the way back to the own layers as well as the way out.
  if (disableChangeLayer) return;
  for (const auto& [ownLayer, objects] : defaultLayerChildrensDic) {
    for (const Handle<Engine::SceneObject>& object : objects) {
      if (object) object->layer = targetOf(ownLayer);
    }
  }
}

void LayerControl::Destroy() {
  disableChangeLayer = false;
  defaultLayerChildrensDic.clear();
}

}  // namespace Brask
