// Queries over the scene's colliders, and trigger events.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/layers.h"
#include "platform/scene/runtime.h"

namespace Brask::Engine {

struct CastOptions {
  float maxDistance = std::numeric_limits<float>::infinity();
  LayerMask layers = LayerMask::All();
  bool ignoreTriggers = false;
};

struct CastHit {
  Handle<Collider> collider;
  Vec3 point;
  float distance = 0;
};

// Triggers are tested in every fixed step, however their objects were moved.
class PhysicsScene : public Service {
 public:
  // The nearest hit.
  std::optional<CastHit> Raycast(const Ray& ray, const CastOptions& options = {}) const;
  std::optional<CastHit> SphereCast(const Ray& ray, float radius, const CastOptions& options = {}) const;

  // How far a box gets along one axis before something solid stops it. The colliders of `mover` do not count.
  float FreeMove(const Bounds& box, int axis, float distance, const SceneObject& mover) const;

  Vec3 gravity{0, -9.81f, 0};

 private:
  friend class Collider;
  using Pair = std::pair<Handle<Collider>, Handle<Collider>>;

  void Add(Collider& collider);
  std::vector<Ptr<Collider>> Enabled() const;
  void Run(Phase phase) override;

  std::vector<Handle<Collider>> colliders_;
  std::map<std::pair<int32_t, int32_t>, Pair> touching_;
};

PhysicsScene& Physics();

}  // namespace Brask::Engine
