// Non-quad geometry in the interface: any mesh drawn through the canvas, and the six-axis rating hexagon.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"

namespace Brask {

// The engine's kinds of shader property.
enum class ShaderPropertyType : int32_t { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };

// One property that the animation drives on the mesh renderer and that is copied into the canvas's material.
struct UIMeshProperties {
  // A zero value in the block never overrides the material.
  void UpdateMaterialProperties(Engine::Material& material, const Engine::PropertyBlock& propertyBlock) const;

  std::string m_Name;
  ShaderPropertyType m_Type = ShaderPropertyType::Vector;
};

// Copies of materials, counted by the graphic that asked for them.
class ModifiedMaterial {
 public:
  struct MatEntry {
    Engine::Handle<Engine::Material> baseMat;
    Engine::Handle<Engine::Material> customMat;
    int32_t count = 0;
    Engine::Handle<Engine::Texture> texture;
    int32_t id = 0;
  };

  static Engine::Material& Add(Engine::Material& baseMat, int32_t id);
  static void Remove(const Engine::Handle<Engine::Material>& customMat);
  static std::vector<MatEntry>& s_Entries();
};

// Draws a mesh through the canvas. The mesh renderer beside it stays, switched off, so that animation can drive its
// properties, which are copied into the graphic's material before every canvas render.
class UIMesh : public Engine::Graphic {
 public:
  Engine::Texture& mainTexture() const override;
  bool takesPointerHits() const override { return false; }
  Engine::Material& GetModifiedMaterial(Engine::Material& baseMaterial) override;

  void UpdateMaterialProperties();
  void Refresh();
  // Changes the graphic's material itself, which may be shared.
  void InsteadTexture(Ptr<Engine::Texture> texture, const Engine::Vec4& tilingOffset);
  Ptr<Engine::Material> modifiedMaterial() const { return m_ModifiedMaterial.get(); }

  std::vector<UIMeshProperties> m_AnimatableProperties;
  Engine::Handle<Engine::Mesh> m_mesh;
  Engine::Handle<Engine::MeshRenderer> meshRenderer;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void UpdateMaterial() override;
  void UpdateGeometry() override;

 private:
  Engine::Transient<Engine::Handle<Engine::Material>> m_ModifiedMaterial;
  Engine::Transient<Engine::PropertyBlock> s_Mpb;
  Engine::Transient<Engine::ListenerId> refreshListener_;
};

// A filled hexagon whose corners lie at six values times 50 units from the pivot.
class HexagramMesh : public Engine::MeshModifier {
 public:
  static constexpr float kRadius = 50;

  void Refresh();
  void ModifyMesh(Engine::UiGeometry& geometry) override;

  std::vector<float> abilities = std::vector<float>(6, 1.0f);
  Engine::Handle<Engine::Image> image;
  std::array<Engine::Vec2, 6> directions{Engine::Vec2(1, 0),           Engine::Vec2(0.5f, 0.866f),
                                         Engine::Vec2(-0.5f, 0.866f),  Engine::Vec2(-1, 0),
                                         Engine::Vec2(-0.5f, -0.866f), Engine::Vec2(0.5f, -0.866f)};

 protected:
  void OnEnable() override;
};

}  // namespace Brask
