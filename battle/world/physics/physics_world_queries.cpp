// The physics world's point, circle and ray queries, and explosions.
#include "battle/world/physics/physics_world.h"
#include "core/base/error.h"

namespace Brask {
namespace {

// Zero passes. The queries call this before they touch the shared lists, so a negative count
// throws and leaves the last results as they were.
void CheckTicksBehind(int32_t ticksBehind) {
  if (ticksBehind < 0) throw ArgumentError("ticksBehind");
}

// Runs the cheap filter before the exact test, so a body that is filtered out never reaches the
// test. The two lists must be different objects, because clearing out first would otherwise empty
// the candidates. The filter must not query the same world, since that refills the list being
// walked.
template <class Test>
void Select(const PhysicsWorld::BodyList& candidates, const PhysicsBodyFilter& filter, PhysicsWorld::BodyList& out,
            Test test) {
  out.clear();
  for (int32_t i = 0; i < Count(candidates); ++i) {
    PhysicsBody& body = *candidates[i];
    if (PhysicsBody::Filter(body, filter) && test(body)) out.push_back(&body);
  }
}

// Here result is the same object that cast writes to, seen read-only. The loop stops at a
// contained hit because no distance can beat 0. The return value speaks for the whole result, so a
// hit left in it by an earlier cast gives true even when no body here is hit.
template <class Cast>
bool CastAtEach(const PhysicsWorld::BodyList& candidates, const PhysicsBodyFilter& filter,
                const PhysicsRayResult& result, Cast cast) {
  for (int32_t i = 0; i < Count(candidates); ++i) {
    const PhysicsBody& body = *candidates[i];
    if (!PhysicsBody::Filter(body, filter)) continue;
    cast(body);
    if (result.IsContained()) return true;
  }
  return result.IsValid();
}

}  // namespace

// Compares addresses and holds only a reference, so the excepted body must outlive the filter.
PhysicsBodyFilter PhysicsWorld::FilterExcept(const PhysicsBody& exception) {
  return [&exception](const PhysicsBody& body) { return &body != &exception; };
}

// Puts one query to both broad phases; the static bodies come first.
template <class Query>
const PhysicsWorld::BodyList& PhysicsWorld::Candidates(Query query) {
  // One buffer serves all the queries, so the returned list lasts only until the next call. Static
  // bodies are also cast at first, and PhysicsRayResult::Set keeps the first of two equal
  // distances.
  reusableBuffer.clear();
  query(staticBroadphase, reusableBuffer);
  query(dynamicBroadphase, reusableBuffer);
  return reusableBuffer;
}

// The returned list is shared with QueryCircle, and the next call of either replaces its contents.
// Copy it to keep it longer.
const PhysicsWorld::BodyList& PhysicsWorld::QueryPoint(Fixed64Vector2 point, const PhysicsBodyFilter& filter,
                                                       int32_t ticksBehind) {
  CheckTicksBehind(ticksBehind);
  const auto& near = Candidates([&](IBroadPhase& phase, BodyList& out) { phase.QueryPoint(point, out); });
  Select(near, filter, reusableOutput, [&](const PhysicsBody& body) { return body.QueryPoint(point, ticksBehind); });
  return reusableOutput;
}

// Only the exact test is told ticksBehind. It can drop candidates but not add any, so a body that
// the broad phase leaves out is not found at its past position either.
const PhysicsWorld::BodyList& PhysicsWorld::QueryCircle(Fixed64Vector2 origin, Fixed64 radius,
                                                        const PhysicsBodyFilter& filter, int32_t ticksBehind) {
  CheckTicksBehind(ticksBehind);
  const auto& near = Candidates([&](IBroadPhase& phase, BodyList& out) { phase.QueryCircle(origin, radius, out); });
  Select(near, filter, reusableOutput,
         [&](const PhysicsBody& body) { return body.QueryCircle(origin, radius, ticksBehind); });
  return reusableOutput;
}

// The result is not cleared here, which lets several casts compete for the nearest hit. Call Reset
// on it before an unrelated cast.
bool PhysicsWorld::RayCast(const PhysicsRayCast& ray, PhysicsRayResult& result, const PhysicsBodyFilter& filter,
                           int32_t ticksBehind) {
  CheckTicksBehind(ticksBehind);
  const auto& near = Candidates([&](IBroadPhase& phase, BodyList& out) { phase.RayCast(ray, out); });
  return CastAtEach(near, filter, result, [&](const PhysicsBody& body) { body.RayCast(ray, result, ticksBehind); });
}

bool PhysicsWorld::CircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result,
                              const PhysicsBodyFilter& filter, int32_t ticksBehind) {
  CheckTicksBehind(ticksBehind);
  const auto& near = Candidates([&](IBroadPhase& phase, BodyList& out) { phase.CircleCast(ray, radius, out); });
  return CastAtEach(near, filter, result,
                    [&](const PhysicsBody& body) { body.CircleCast(ray, radius, result, ticksBehind); });
}

void PhysicsWorld::PerformExplosion(Fixed64Vector2 origin, Fixed64 radius, const PhysicsExplosionCallback& callback,
                                    const PhysicsBodyFilter& targetFilter, const PhysicsBodyFilter& occlusionFilter,
                                    int32_t ticksBehind, int32_t rayCount) {
  CheckTicksBehind(ticksBehind);
  // Both lists are copied out of the one candidate buffer and then stay fixed for all the rays.
  // The callback must not start another explosion on this world, which would refill them in
  // mid-loop.
  PopulateFiltered(origin, radius, targetFilter, ticksBehind, targetBodies);
  PopulateFiltered(origin, radius, occlusionFilter, ticksBehind, occludingBodies);
  if (rayCount <= 0) return;

  // With 4 rays the weight is 0.25 and the step a quarter turn, so the rays point at 0, 90, 180
  // and 270 degrees.
  const Fixed64 rayWeight = Fixed64::FromFloat(1.0f / static_cast<float>(rayCount));
  const Fixed64 angleStep = Fixed64::Pi * Fixed64(2) * rayWeight;
  for (int32_t i = 0; i < rayCount; ++i) {
    const PhysicsRayCast ray(origin, PhysicsMath::Polar(angleStep * Fixed64(i)), radius);
    // Saturating: with nothing in the way the distance is the largest value, and a wrapped sum would hide every target.
    const Fixed64 reach = Fixed64::OverflowAdd(GetOccludingDistance(ray, ticksBehind), EXPLOSION_OCCLUDER_SLOP);
    // A body can be both target and occluder, and then its two distances are equal. The comparison
    // in TestTargets is strict, so without the added slop such a body would hide itself.
    TestTargets(ray, callback, ticksBehind, reach, rayWeight);
  }
}

// Tests boxes only, which may let in a body that the circle misses. The rays are as long as the
// radius and settle the exact hit later.
void PhysicsWorld::PopulateFiltered(Fixed64Vector2 origin, Fixed64 radius, const PhysicsBodyFilter& filter,
                                    int32_t ticksBehind, BodyList& buffer) {
  const PhysicsAABB area(origin, radius);
  const auto& near = Candidates([&](IBroadPhase& phase, BodyList& out) { phase.QueryCircle(origin, radius, out); });
  Select(near, filter, buffer, [&](const PhysicsBody& body) { return body.QueryAABBOnly(area, ticksBehind); });
}

// The list was filtered when it was filled, so an empty filter is enough here.
Fixed64 PhysicsWorld::GetOccludingDistance(const PhysicsRayCast& ray, int32_t ticksBehind) const {
  PhysicsRayResult result;
  const bool hit =
      CastAtEach(occludingBodies, {}, result, [&](const PhysicsBody& body) { body.RayCast(ray, result, ticksBehind); });
  return hit ? result.distance : Fixed64::MaxValue;
}

void PhysicsWorld::TestTargets(const PhysicsRayCast& ray, const PhysicsExplosionCallback& callback, int32_t ticksBehind,
                               Fixed64 minOccluderDistance, Fixed64 rayWeight) const {
  for (int32_t i = 0; i < Count(targetBodies); ++i) {
    // A fresh result for each target keeps a near target from hiding a farther one; only occluders
    // block a ray.
    PhysicsRayResult result;
    if (targetBodies[i]->RayCast(ray, result, ticksBehind) && result.distance < minOccluderDistance) {
      callback(ray, result, rayWeight);
    }
  }
}

}  // namespace Brask
