/*
 * Manages which materials a renderer draws with and which it owns, works out world bounds, and
 * ages trail points. OwnMaterials makes copies and passes them to SetOwnMaterials, which records
 * them in owned_ for TearDown to destroy. Without a mesh, bounds shrink to the object's position.
 */
#include "platform/render/renderer.h"

#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"

namespace Brask::Engine {

void Renderer::SetSharedMaterial(Handle<Material> material) {
  if (sharedMaterials.empty()) sharedMaterials.emplace_back();
  sharedMaterials.front() = std::move(material);
}

const Materials& Renderer::OwnMaterials() {
  Materials materials = sharedMaterials;
  for (Handle<Material>& material : materials) {
    // A shared material that fills two slots gets two separate copies. On a second call both are
    // owned, so neither is copied again.
    if (material && !Owns(material)) material = Create<Material>(*material);
  }
  SetOwnMaterials(std::move(materials));
  return sharedMaterials;
}

Handle<Material> Renderer::OwnMaterial() {
  OwnMaterials();
  return sharedMaterial();
}

void Renderer::SetOwnMaterials(Materials materials) {
  sharedMaterials = std::move(materials);
  std::erase(owned_, nullptr);
  for (const Handle<Material>& material : sharedMaterials) {
    // Materials taken earlier stay in owned_ even when they are no longer drawn with, so TearDown
    // still reaches them.
    if (material && !Owns(material)) owned_.push_back(material);
  }
}

Bounds Renderer::bounds() const { return {transform().position(), {}}; }

void Renderer::TearDown() {
  Component::TearDown();
  for (const Handle<Material>& material : owned_) Destroy(material);
}

Bounds MeshRenderer::bounds() const {
  const auto holder = object().GetComponent<MeshHolder>();
  if (!holder || !holder->sharedMesh) return Renderer::bounds();
  return holder->sharedMesh->bounds().Transformed(transform().localToWorld());
}

Bounds SkinnedMeshRenderer::bounds() const {
  return sharedMesh ? sharedMesh->bounds().Transformed(transform().localToWorld()) : Renderer::bounds();
}

void TrailRenderer::OnPhase(Phase phase) {
  if (phase != Phase::Render) return;
  const float now = Time().time();
  // With a lifetime of 1 and a disappearTime of 0.5, a point made at 10 goes once the time passes
  // 11.5. This runs even while not emitting, so an old trail still runs out.
  std::erase_if(points_, [&](const Point& point) { return now - point.time > lifetime + disappearTime; });
  const Vec3 position = transform().position();
  // An object at rest adds no point until its last one has expired.
  if (emitting && (points_.empty() || !NearlyEqual(points_.back().position, position))) {
    points_.push_back({position, now});
  }
}

}  // namespace Brask::Engine
