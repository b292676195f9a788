// What the interface draws: the base of all graphics, their meshes, and the modifiers of those meshes.
#pragma once

#include <array>
#include <vector>

#include "platform/ui/canvas.h"

namespace Brask::Engine {

struct UiVertex {
  Vec3 position;
  Vec3 normal;
  Vec4 tangent;
  Color32 color;
  Vec2 uv0;
  Vec2 uv1;
  Vec2 uv2;
  Vec2 uv3;
};

struct UiGeometry {
  std::vector<UiVertex> vertices;
  std::vector<std::array<int32_t, 3>> triangles;

  void AddVertex(const Vec2& position, Color32 color, const Vec2& uv);
  // Bottom left, top left, top right, bottom right. Both are given as left, bottom, right and top.
  void AddQuad(const Vec4& edges, Color32 color, const Vec4& uv);
};

// What the canvas would draw for one graphic.
struct CanvasRenderer {
  UiGeometry geometry;
  Handle<Mesh> mesh;  // Drawn in place of the geometry when set.
  Materials materials;
};

// What is marked dirty is rebuilt in the frame's canvas phase; so is the mesh when the rectangle has changed.
class Graphic : public UiComponent {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& color);
  // The canvas's default while none is set.
  Material& material() const;
  void SetMaterial(Handle<Material> material);
  virtual Texture& mainTexture() const { return Texture::White(); }
  Ptr<Canvas> canvas() const { return object().GetComponentInParent<Canvas>(); }

  virtual bool takesPointerHits() const { return takesPointerHits_; }
  void SetTakesPointerHits(bool takes) { takesPointerHits_ = takes; }
  // Asked for a point that lies inside the rectangle.
  virtual bool IsHitValid(const Vec2& screenPoint, Ptr<const Camera> camera) const { return true; }

  void SetVerticesDirty() { verticesDirty_ = true; }
  void SetMaterialDirty() { materialDirty_ = true; }
  void SetAllDirty() { verticesDirty_ = materialDirty_ = true; }
  const CanvasRenderer& drawn() const { return canvasRenderer; }
  int32_t rebuildCount() const { return rebuildCount_; }

  // The masks between it and the nearest canvas that is the root or overrides the sorting; 0 unless maskable.
  int32_t MaskDepth() const;
  // What is drawn with in place of a material: below masks, its stencil variant.
  virtual Material& GetModifiedMaterial(Material& base);

  bool maskable = true;

 protected:
  // A quad that fills the rectangle.
  virtual void BuildMesh(UiGeometry& geometry);
  // Builds the mesh and runs the object's enabled modifiers over it.
  virtual void UpdateGeometry();
  virtual void UpdateMaterial();

  void OnCreate() override { uiTransform(); }
  void OnEnable() override { SetAllDirty(); }
  void OnDisable() override;
  void OnPhase(Phase phase) override;

  Transient<CanvasRenderer> canvasRenderer;

 private:
  Color color_ = kWhite;
  Handle<Material> material_;
  bool takesPointerHits_ = true;
  bool verticesDirty_ = true;
  bool materialDirty_ = true;
  Rect builtRect_;
  int32_t builtMaskDepth_ = 0;
  Transient<Handle<Material>> maskMaterial_;
  Transient<int> rebuildCount_;
};

class MeshModifier : public UiComponent {
 public:
  Ptr<Graphic> graphic() const { return object().GetComponent<Graphic>(); }
  virtual void ModifyMesh(UiGeometry& geometry) = 0;

 protected:
  void OnEnable() override { MarkGraphic(); }
  void OnDisable() override { MarkGraphic(); }

 private:
  void MarkGraphic() const;
};

// Only stored.
class Shadow : public UiComponent {
 public:
  Color effectColor{0, 0, 0, 0.5f};
};

}  // namespace Brask::Engine
