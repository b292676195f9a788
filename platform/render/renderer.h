// The components that a camera draws, and lights.
#pragma once

#include <string>
#include <vector>

#include "core/containers/list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace Brask::Engine {

using Materials = std::vector<Handle<Material>>;

class Renderer : public Component {
 public:
  Handle<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
  void SetSharedMaterial(Handle<Material> material);

  // Replaces each material that is not yet this renderer's own with a copy. The copies go with the renderer.
  const Materials& OwnMaterials();
  Handle<Material> OwnMaterial();
  // Draws with these and takes them as its own.
  void SetOwnMaterials(Materials materials);
  bool Owns(const Handle<Material>& material) const { return material && Contains(owned_, material); }

  // In world space.
  virtual Bounds bounds() const;

  Materials sharedMaterials;  // What it draws with, own copies included.
  PropertyBlock propertyBlock;
  std::string sortingLayerName = "Default";
  int32_t sortingOrder = 0;

 protected:
  void TearDown() override;

 private:
  Transient<Materials> owned_;
};

// Draws the mesh of its object's MeshHolder.
class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
};

class SkinnedMeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;

  Handle<Mesh> sharedMesh;
};

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> points;  // In world space.
  Color startColor = kWhite;
  Color endColor = kWhite;
};

// While it emits, it keeps the places that its object has passed within its lifetime.
class TrailRenderer : public Renderer {
 public:
  struct Point {
    Vec3 position;
    float time;
  };

  const std::vector<Point>& points() const { return points_; }
  void Clear() { points_.clear(); }

  bool emitting = true;
  float lifetime = 1;       // Seconds.
  float disappearTime = 0;  // Seconds that a point takes to fade after its lifetime.

 protected:
  void OnPhase(Phase phase) override;

 private:
  Transient<std::vector<Point>> points_;
};

// Draws the particles of its object's ParticleSystem.
class ParticleRenderer : public Renderer {};

enum class LightKind { Directional, Point, Spot };
enum class MixedLightingMode { IndirectOnly = 0, Subtractive = 1, ShadowMask = 2 };

class Light : public Component {
 public:
  LightKind kind = LightKind::Directional;
  MixedLightingMode bakeMode = MixedLightingMode::IndirectOnly;
  Color color = kWhite;
  float intensity = 1;
};

}  // namespace Brask::Engine
