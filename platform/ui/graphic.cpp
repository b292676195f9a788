/*
 * Setters only mark vertices or material as dirty, and the canvas phase does a single rebuild for
 * however many marks were set. OnPhase also compares the rectangle and the mask depth with those
 * it last saw, so that layout changes and new masks are noticed without a call. A rebuild fills
 * canvasRenderer: BuildMesh makes the geometry, the modifiers change it, and below masks a stencil
 * variant, held in maskMaterial_, takes the place of the material.
 */
#include "platform/ui/graphic.h"

namespace Brask::Engine {

void UiGeometry::AddVertex(const Vec2& position, Color32 color, const Vec2& uv) {
  vertices.push_back({.position = {position, 0}, .normal = kBack, .tangent = {1, 0, 0, -1}, .color = color, .uv0 = uv});
}

void UiGeometry::AddQuad(const Vec4& edges, Color32 color, const Vec4& uv) {
  // Taken before the vertices go in, so that a further quad refers to its own: with 4 vertices
  // present, its triangles are 4, 5, 6 and 6, 7, 4.
  const int32_t first = Count(vertices);
  // Each pair picks an x and a y, for position and uv alike: edges {0, 0, 4, 2} give (0, 0), (0,
  // 2), (4, 2) and (4, 0).
  for (const auto& [x, y] : {std::pair(0, 1), std::pair(0, 3), std::pair(2, 3), std::pair(2, 1)}) {
    AddVertex({edges[x], edges[y]}, color, {uv[x], uv[y]});
  }
  triangles.push_back({first, first + 1, first + 2});
  triangles.push_back({first + 2, first + 3, first});
}

void Graphic::SetColor(const Color& color) {
  if (std::exchange(color_, color) != color) SetVerticesDirty();
}

Material& Graphic::material() const { return material_ ? *material_ : Canvas::DefaultMaterial(); }

void Graphic::SetMaterial(Handle<Material> material) {
  material_ = std::move(material);
  SetMaterialDirty();
}

int32_t Graphic::MaskDepth() const {
  int32_t depth = 0;
  for (Ptr<SceneObject> step = &object(); step && maskable; step = step->parent()) {
    const auto mask = step->GetComponent<Mask>();
    // The graphic's own mask does not count, but a canvas on its own object can end the walk. A
    // mask further up that shares its object with such a canvas still counts, being looked at
    // before the break.
    if (mask && mask->enabled() && step != &object()) ++depth;
    const auto stepCanvas = step->GetComponent<Canvas>();
    if (stepCanvas && stepCanvas->overrideSorting) break;
  }
  return depth;
}

Material& Graphic::GetModifiedMaterial(Material& base) {
  constexpr int32_t kStencilBits = 8;
  // One bit for each mask: depth 1 gives 1, depth 3 gives 7, and from depth 8 on it stays at 255.
  const int32_t bits = (1 << std::min(MaskDepth(), kStencilBits)) - 1;
  const Handle<Material> previous = maskMaterial_;
  maskMaterial_ = bits > 0 ? Handle(StencilMaterials::Acquire(base, bits, bits)) : nullptr;
  // Released only after the new one is acquired, so that a variant that stays the same is not
  // given up in between.
  StencilMaterials::Release(previous);
  return maskMaterial_ ? *maskMaterial_ : base;
}

void Graphic::BuildMesh(UiGeometry& geometry) {
  const Rect rect = uiTransform().rect();
  geometry.AddQuad({rect.min(), rect.max()}, ToColor32(color_), {0, 0, 1, 1});
}

void Graphic::UpdateGeometry() {
  UiGeometry geometry;
  BuildMesh(geometry);
  for (const Ptr<MeshModifier> modifier : object().GetComponents<MeshModifier>()) {
    if (modifier->activeAndEnabled()) modifier->ModifyMesh(geometry);
  }
  canvasRenderer.geometry = std::move(geometry);
  // A mesh left here would be drawn instead of the geometry just built.
  canvasRenderer.mesh = nullptr;
}

void Graphic::UpdateMaterial() { canvasRenderer.materials = {GetModifiedMaterial(material())}; }

void Graphic::OnDisable() {
  StencilMaterials::Release(maskMaterial_);
  maskMaterial_ = Handle<Material>();
  canvasRenderer = CanvasRenderer();
}

void Graphic::OnPhase(Phase phase) {
  if (phase != Phase::Canvas) return;
  const Rect rect = uiTransform().rect();
  const int32_t maskDepth = MaskDepth();
  // Both comparisons must come before the flags are read, or a resized graphic would be rebuilt a
  // frame late.
  if (std::exchange(builtRect_, rect) != rect) SetVerticesDirty();
  if (std::exchange(builtMaskDepth_, maskDepth) != maskDepth) SetMaterialDirty();
  // The flag is cleared before the build, so a mark set during the build lasts until the next
  // canvas phase.
  if (std::exchange(verticesDirty_, false)) {
    rebuildCount_ = rebuildCount_ + 1;
    UpdateGeometry();
  }
  if (std::exchange(materialDirty_, false)) UpdateMaterial();
}

void MeshModifier::MarkGraphic() const {
  if (const auto target = graphic()) target->SetVerticesDirty();
}

}  // namespace Brask::Engine
