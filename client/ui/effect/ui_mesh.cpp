/*
 * Draws meshes through the canvas and keeps their materials in step with a switched-off mesh
 * renderer. Before each canvas render, UIMesh reads the renderer's property block and writes the
 * listed properties into the material being drawn. That material is a counted copy from
 * ModifiedMaterial when there are properties to animate, so that the base material is not changed
 * by them. HexagramMesh is separate: it replaces an image's geometry with a fan of triangles.
 */
#include "client/ui/effect/ui_mesh.h"

#include "core/base/error.h"
#include "platform/scene/runtime.h"
#include "platform/system/application.h"

namespace Brask {
namespace {

struct Entries {
  std::vector<ModifiedMaterial::MatEntry> list;
};

}  // namespace

void UIMeshProperties::UpdateMaterialProperties(Engine::Material& material,
                                                const Engine::PropertyBlock& propertyBlock) const {
  // Zero, clear and no texture count as "not set" below, so a float animated from 0.5 down to 0
  // leaves the material at its last non-zero value.
  if (!material.HasProperty(m_Name)) return;
  switch (m_Type) {
    case ShaderPropertyType::Color:
      if (const Engine::Color color = propertyBlock.GetColor(m_Name); color != Engine::kClear) {
        material.SetColor(m_Name, color);
      }
      break;
    case ShaderPropertyType::Vector:
      if (const Engine::Vec4 vector = propertyBlock.GetVector(m_Name); vector != Engine::Vec4(0)) {
        material.SetVector(m_Name, vector);
      }
      break;
    case ShaderPropertyType::Float:
    case ShaderPropertyType::Range:
      if (const float value = propertyBlock.GetFloat(m_Name); value != 0) material.SetFloat(m_Name, value);
      break;
    case ShaderPropertyType::Texture:
      if (const auto texture = propertyBlock.GetTexture(m_Name)) material.SetTexture(m_Name, texture);
      break;
  }
}

std::vector<ModifiedMaterial::MatEntry>& ModifiedMaterial::s_Entries() { return Engine::State<Entries>().list; }

// The same base and id share one copy, so each Add needs its own Remove. A copy takes the base's
// values when it is made and does not follow later changes to the base.
Engine::Material& ModifiedMaterial::Add(Engine::Material& baseMat, int32_t id) {
  for (MatEntry& entry : s_Entries()) {
    if (entry.baseMat == &baseMat && entry.id == id) {
      ++entry.count;
      return *entry.customMat;
    }
  }
  auto& copy = Engine::Create<Engine::Material>(baseMat);
  copy.hideFlags = Engine::kHidden | Engine::kNotSaved;
  s_Entries().push_back({.baseMat = baseMat, .customMat = copy, .count = 1, .id = id});
  return copy;
}

void ModifiedMaterial::Remove(const Engine::Handle<Engine::Material>& customMat) {
  if (!customMat) return;
  std::vector<MatEntry>& entries = s_Entries();
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    if (entry->customMat != customMat) continue;
    if (--entry->count == 0) {
      // Destroyed while the entry still holds the handle. Erasing makes the iterator invalid, so
      // the loop must end here.
      Engine::Destroy(entry->customMat);
      entries.erase(entry);
    }
    return;
  }
}

Engine::Texture& UIMesh::mainTexture() const {
  const auto texture = material().mainTexture();
  return texture ? *texture : Engine::Texture::White();
}

void UIMesh::OnEnable() {
  Graphic::OnEnable();
  meshRenderer = object().GetComponent<Engine::MeshRenderer>();
  if (meshRenderer) {
    // Otherwise the mesh would be drawn a second time, outside the canvas.
    meshRenderer->SetEnabled(false);
    meshRenderer->hideFlags |= Engine::kNotEditable;
  }
  refreshListener_ = Engine::Canvas::BeforeRender().Add(*this, [this] { Refresh(); });
}

void UIMesh::OnDisable() {
  Graphic::OnDisable();
  ModifiedMaterial::Remove(m_ModifiedMaterial);
  m_ModifiedMaterial = Engine::Handle<Engine::Material>();
  Engine::Canvas::BeforeRender().Remove(refreshListener_);
  if (meshRenderer) {
    meshRenderer->SetEnabled(true);
    meshRenderer->hideFlags = 0;
  }
}

void UIMesh::UpdateMaterial() {
  Engine::Material& own = material();
  if (meshRenderer && meshRenderer->sharedMaterial() != &own) meshRenderer->SetSharedMaterial(own);
  canvasRenderer.materials = {GetModifiedMaterial(own)};
  // Comes last, since a fresh copy holds the base's values and not yet the animated ones.
  UpdateMaterialProperties();
}

void UIMesh::UpdateMaterialProperties() {
  if (canvasRenderer.materials.empty() || !canvasRenderer.materials.front()) return;
  Engine::Material& drawn = *canvasRenderer.materials.front();
  // Without a renderer the block is empty, and its zero values change nothing.
  s_Mpb = meshRenderer ? meshRenderer->propertyBlock : Engine::PropertyBlock();
  for (const UIMeshProperties& property : m_AnimatableProperties) property.UpdateMaterialProperties(drawn, s_Mpb);
}

void UIMesh::UpdateGeometry() {
  if (!m_mesh) return Graphic::UpdateGeometry();
  canvasRenderer.geometry = Engine::UiGeometry();
  canvasRenderer.mesh = m_mesh;
}

void UIMesh::Refresh() {
  if (Engine::Application().isPlaying) {
    // Playing needs only the new values; otherwise the whole material is rebuilt, so that edits to
    // the base material show up as well.
    UpdateMaterialProperties();
  } else {
    SetMaterialDirty();
  }
}

// Releases the copy it held before asking for another, so that a single user's copy is made afresh each time.
Engine::Material& UIMesh::GetModifiedMaterial(Engine::Material& baseMaterial) {
  Engine::Material& masked = Graphic::GetModifiedMaterial(baseMaterial);
  if (m_AnimatableProperties.empty()) return masked;
  ModifiedMaterial::Remove(m_ModifiedMaterial);
  // The copy is made from the result of the base class, so its changes are kept. The graphic's id
  // keeps two graphics with one base material from animating each other.
  Engine::Material& copy = ModifiedMaterial::Add(masked, id());
  copy.hideFlags |= Engine::kNotEditable;
  m_ModifiedMaterial = copy;
  return copy;
}

void UIMesh::InsteadTexture(Ptr<Engine::Texture> texture, const Engine::Vec4& tilingOffset) {
  Engine::Material& own = material();
  own.SetTexture("_MainTex", texture);
  own.SetVector("_MainTex_ST", tilingOffset);
  // Asked for again because an existing copy still has the old texture and tiling.
  canvasRenderer.materials = {GetModifiedMaterial(own)};
}

void HexagramMesh::OnEnable() {
  MeshModifier::OnEnable();
  image = object().GetComponent<Engine::Image>();
}

void HexagramMesh::Refresh() {
  // To be called after abilities change, as they are read only while the mesh is built.
  if (image) image->SetVerticesDirty();
}

// Vertex 0 is the centre and direction k becomes vertex k + 1; an ability of 0.5 along (1, 0)
// lands at (25, 0). The loop adds triangles {0, 1, 2} to {0, 5, 6}, and the last one, {0, 6, 1},
// closes the ring. Too few abilities throw before the geometry is touched.
void HexagramMesh::ModifyMesh(Engine::UiGeometry& geometry) {
  if (abilities.size() < directions.size()) throw ArgumentError("HexagramMesh needs six abilities");
  const Engine::Color32 color = image ? Engine::ToColor32(image->color()) : Engine::Color32{255, 255, 255, 255};
  geometry = Engine::UiGeometry();
  geometry.vertices.push_back({.color = color});
  for (int32_t k = 0; k < 6; ++k) {
    geometry.vertices.push_back({.position = {directions[k] * abilities[k] * kRadius, 0}, .color = color});
    if (k >= 1) geometry.triangles.push_back({0, k, k + 1});
  }
  geometry.triangles.push_back({0, 6, 1});
}

}  // namespace Brask
