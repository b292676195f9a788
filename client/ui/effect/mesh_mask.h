// Clipping of renderers and graphics by the world rectangle of a panel, and two small mesh helpers.
#pragma once

#include <string>

#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"

namespace Brask {

// Minimum x and y, then maximum x and y, in world space.
using ClipRectangle = Engine::Vec4;

// Clips nothing.
inline constexpr float kLargestFloat = 3.4028235e38f;
inline const ClipRectangle kOpenClipRect{-kLargestFloat, -kLargestFloat, kLargestFloat, kLargestFloat};

// On the clipping panel.
class UIMeshMaskGroup : public Engine::Component {
 public:
  // From the panel's world corners; open without a rectangle.
  void RefreshClipRect();

  ClipRectangle ClipRect = kOpenClipRect;

 protected:
  void OnCreate() override { RefreshClipRect(); }
};

// Hands the nearest group's rectangle to the renderers and graphics below it.
class UIMeshMaskItem : public Engine::Component {
 public:
  static constexpr const char* UIClipRect = "_UIClipRect";
  static constexpr const char* kClipKeyword = "UI_MASK_CLIP";

  // The group is not refreshed here.
  void UpdateUIClipRect();
  // The materials are shared assets: every user of them is switched.
  void SetMaterialUseMaskClip();

 protected:
  void OnStart() override { UpdateUIClipRect(); }
  void OnEnable() override { UpdateUIClipRect(); }
};

// Carries the clip rectangle in uv1 (minimum) and uv2 (maximum) of every vertex.
class UIMaskItemUVData : public Engine::MeshModifier {
 public:
  void ModifyMesh(Engine::UiGeometry& geometry) override;

  ClipRectangle clipRect{0, 0, 0, 0};

 protected:
  void OnEnable() override;
};

// Puts the mesh renderer of a 3D object shown in the interface on the interface's sorting layer.
class UIMeshRenderLayerController : public Engine::Component {
 public:
  std::string sortingLayerName = "UI";
  int32_t sortingOrder = 0;
  Engine::Handle<Engine::MeshRenderer> meshRenderer;

 protected:
  void OnStart() override;
};

// Gives the quad's corners the unit square in uv1.
class UIKeepuv1 : public Engine::MeshModifier {
 public:
  void ModifyMesh(Engine::UiGeometry& geometry) override;
};

}  // namespace Brask
