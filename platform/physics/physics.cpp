/*
 * Holds handles to the colliders that were ever enabled and answers queries by trying each live,
 * enabled one in turn. Casts keep the nearest sweep result, while FreeMove shortens a move along
 * one axis using world bounds. In the physics phase the touching pairs are rebuilt from nothing
 * and compared with those of the previous step, and the differences become enter and exit events.
 */
#include "platform/physics/physics.h"

#include <algorithm>

#include "core/containers/list.h"
#include "platform/scene/scene_object.h"

namespace Brask::Engine {
namespace {

// Surfaces this close count as touching, so that rounding neither wedges a body nor lets it sink.
constexpr float kSkin = 1e-3f;

// Exact for spheres; boxes meet by their world bounds.
bool Overlap(const Collider& a, const Collider& b) {
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&a)) {
    const Vec3 center = sphere->bounds().center;
    return glm::distance(b.ClosestPoint(center), center) <= sphere->worldRadius();
  }
  // Swapping puts the sphere first, so the inner call takes the branch above and goes no deeper.
  return dynamic_cast<const SphereCollider*>(&b) ? Overlap(b, a) : a.bounds().Intersects(b.bounds());
}

// Either collider may be gone by now: pairs from the last step can outlive them, and an earlier
// listener may destroy one. Then no event is sent for the pair.
void Tell(const Handle<Collider>& own, const Handle<Collider>& other, void (TriggerListener::*event)(Collider&)) {
  if (!own) return;
  for (Component* component : std::vector(own->object().components())) {
    auto* listener = dynamic_cast<TriggerListener*>(component);
    if (listener && other && component->activeAndEnabled()) Guarded([&] { (listener->*event)(*other); });
  }
}

bool OverlapsSideways(const Bounds& a, const Bounds& b, int axis) {
  for (int side = 0; side < 3; ++side) {
    // A box whose bottom is at 0.9995 on a floor with its top at 1 does not overlap it here, so
    // the floor cannot block a sideways move.
    if (side != axis && (a.min()[side] >= b.max()[side] - kSkin || b.min()[side] >= a.max()[side] - kSkin))
      return false;
  }
  return true;
}

}  // namespace

std::optional<CastHit> PhysicsScene::Raycast(const Ray& ray, const CastOptions& options) const {
  return SphereCast(ray, 0, options);
}

std::optional<CastHit> PhysicsScene::SphereCast(const Ray& ray, float radius, const CastOptions& options) const {
  std::optional<CastHit> nearest;
  for (const Ptr<Collider> collider : Enabled()) {
    if (!options.layers.Contains(collider->object().layer) || (collider->isTrigger && options.ignoreTriggers)) continue;
    const auto distance = collider->Sweep(ray, radius);
    // At equal distances the collider found first stays.
    if (!distance || *distance > options.maxDistance || (nearest && nearest->distance <= *distance)) continue;
    nearest = {collider, collider->ClosestPoint(ray.GetPoint(*distance)), *distance};
  }
  return nearest;
}

float PhysicsScene::FreeMove(const Bounds& box, int axis, float distance, const SceneObject& mover) const {
  constexpr int kVertical = 1;
  for (const Ptr<Collider> collider : Enabled()) {
    if (collider->isTrigger || collider->transform().IsChildOf(mover.transform())) continue;
    const Bounds other = collider->bounds();
    if (!OverlapsSideways(box, other, axis)) continue;

    if (const auto* terrain = dynamic_cast<const Terrain*>(collider.get())) {
      const float ground = terrain->transform().position().y + terrain->SampleHeight(box.center);
      // Terrain limits vertical moves alone. With the bottom 1 above ground, a fall of -2 becomes
      // -1; with the bottom 0.5 below ground, the result is at least 0.5, which lifts the box out.
      if (axis == kVertical) distance = std::max(distance, ground - box.min().y);
      continue;
    }
    const float gapAhead = other.min()[axis] - box.max()[axis];
    const float gapBehind = box.min()[axis] - other.max()[axis];
    // A gap below -kSkin means the other box is behind or already overlapped deeper, and it does
    // not stop the move. A box ending at 2 that wants to go 4 towards one starting at 5 gets 3.
    if (distance > 0 && gapAhead > -kSkin) distance = std::min(distance, gapAhead);
    if (distance < 0 && gapBehind > -kSkin) distance = std::max(distance, -gapBehind);
  }
  return distance;
}

void PhysicsScene::Add(Collider& collider) {
  if (!Contains(colliders_, &collider)) colliders_.emplace_back(collider);
}

std::vector<Ptr<Collider>> PhysicsScene::Enabled() const {
  std::vector<Ptr<Collider>> enabled;
  for (const Handle<Collider>& collider : colliders_) {
    if (collider && collider->activeAndEnabled()) enabled.push_back(collider);
  }
  return enabled;
}

void PhysicsScene::Run(Phase phase) {
  if (phase != Phase::Physics) return;
  std::erase(colliders_, nullptr);
  const auto before = std::exchange(touching_, {});
  const auto colliders = Enabled();
  for (const Ptr<Collider> trigger : colliders) {
    if (!trigger->isTrigger) continue;
    for (const Ptr<Collider> other : colliders) {
      // Two triggers meet twice in these loops, and only the round with the lower id first is
      // kept: 3 and 7 are stored as {3, 7}.
      if (&other->object() == &trigger->object() || (other->isTrigger && other->id() < trigger->id())) continue;
      if (Overlap(*trigger, *other)) touching_[{trigger->id(), other->id()}] = {trigger, other};
    }
  }

  // Events wait until all pairs are known, so a listener that moves or destroys something cannot
  // change what this step finds.
  const auto report = [](const auto& pairs, const auto& unless, auto event) {
    for (const auto& [ids, pair] : pairs) {
      if (unless.contains(ids)) continue;
      Tell(pair.first, pair.second, event);
      Tell(pair.second, pair.first, event);
    }
  };
  report(before, touching_, &TriggerListener::OnTriggerExit);
  report(touching_, before, &TriggerListener::OnTriggerEnter);
}

PhysicsScene& Physics() { return State<PhysicsScene>(); }

}  // namespace Brask::Engine
