// The controllers that fade, dissolve and highlight a view object, and put it back as it was authored.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_object.h"

namespace Brask {

// An object's active skinned meshes, with the materials that they had when this was made.
class SkinMaterials {
 public:
  SkinMaterials() = default;
  explicit SkinMaterials(const Engine::SceneObject& object);

  bool empty() const { return skins_.empty(); }
  // Makes each renderer's own copies if it has none yet.
  void ForEachOwnMaterial(const std::function<void(Engine::Material&)>& visit) const;
  bool HasCopies() const;
  // Destroys the renderers' copies, and nothing else, so several controllers may restore the same renderer.
  void Restore() const;

 private:
  struct Skin {
    Engine::Handle<Engine::Renderer> renderer;
    Engine::Materials shared;

    Engine::Materials Copies() const;
  };

  std::vector<Skin> skins_;
};

// Switches the skinned meshes to alpha blending and fades them.
class TransparentControl {
 public:
  explicit TransparentControl(const Engine::SceneObject& target) : renderers(target) {}

  // The present alpha is not applied until SetAlpha is called.
  void EnableTransparent();
  void DisableTransparent();
  // Also undoes an alpha that was set while the object was opaque.
  void Reset();
  void SetAlpha(float alpha);
  void SetAlpha() { SetAlpha(m_Alpha); }
  float GetAlpha() const { return m_Alpha; }
  bool IsTransparent() const { return m_IsTransparent; }
  void ChangeMaterialToTransparent(Engine::Material& material) const;
  void ChangeMaterialToOpaque(Engine::Material& material) const;
  void Destroy();

  float m_Alpha = 1;
  int32_t m_TextureRenderQueue = 3102;

 private:
  static constexpr int32_t m_LastRenderQueue = -1;  // The shader's own.

  bool m_IsTransparent = false;
  SkinMaterials renderers;
};

// Drives the dissolve shader of the skinned meshes.
class DissolveControl {
 public:
  explicit DissolveControl(const Engine::SceneObject& object) : renderers(object), transform(object.transform()) {}

  // The death dissolve, from the object's present height.
  void EnableDissolve();
  void DisableDissolve();
  // Also undoes a dissolution that was set without EnableDissolve.
  void Reset();
  void SetDissolveProps(float dissolution, float deadDissolve, bool resetDead);
  void SetDissolution(float dissolution);
  void SetDissolution() { SetDissolution(m_Dissolution); }
  void Destroy();

 private:
  SkinMaterials renderers;
  float m_Dissolution = 0;
  Engine::Handle<Engine::Transform> transform;
  bool isDirty = false;
};

// Moves the objects of the active renderers between their own layers and the highlight layers.
class LayerControl {
 public:
  static constexpr int32_t DefualtLayer = Engine::LayerOf("Default");
  static constexpr int32_t ModelLayer = Engine::LayerOf("Model");
  static constexpr int32_t HighlightModelLayer = Engine::LayerOf("HighlightModel");
  static constexpr int32_t HightlightDefaultLayer = Engine::LayerOf("HighlightDefault");

  explicit LayerControl(const Engine::SceneObject& object);

  void MoveToHighlightLayer();
  void MoveToNomalLayer();
  void Reset() { MoveToNomalLayer(); }
  // It stays in force when the object is recycled.
  void DisableLayerChange() { disableChangeLayer = true; }
  void Destroy();

 private:
  void MoveEach(int32_t (*targetOf)(int32_t ownLayer));

  std::map<int32_t, std::vector<Engine::Handle<Engine::SceneObject>>> defaultLayerChildrensDic;
  bool disableChangeLayer = false;
};

}  // namespace Brask
