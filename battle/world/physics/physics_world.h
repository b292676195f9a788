// A deterministic 2D rigid-body world. Its (x, y) is the map's (x, z).
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "battle/world/physics/broadphase/broad_phase.h"
#include "battle/world/physics/broadphase/tree_broadphase.h"
#include "battle/world/physics/collision/manifold.h"
#include "battle/world/physics/physics_body.h"
#include "battle/world/physics/physics_config.h"
#include "battle/world/physics/physics_pool.h"
#include "battle/world/physics/shape/physics_circle.h"
#include "battle/world/physics/shape/physics_polygon.h"

namespace Brask {

// Owns every body and shape that it hands out, and reuses the destroyed ones. Once its pools are warm a step allocates
// nothing. The order of the bodies decides the order of the contacts, and with it the last bits of every result.
class PhysicsWorld {
 public:
  using BodyList = PhysicsBuffer<PhysicsBody>;

  // How far behind the nearest occluder an explosion still reaches.
  static constexpr Fixed64 EXPLOSION_OCCLUDER_SLOP = Fixed64::FromFloat(0.05f);

  PhysicsWorld(Fixed64 deltaTime, int32_t historyLength, Fixed64 damping);

  // A shape enters the world with its body.
  PhysicsCircle& CreateCircleWorldSpace(Fixed64Vector2 worldSpaceOrigin, Fixed64 radius,
                                        Fixed64 density = PhysicsConfig::DEFAULT_DENSITY,
                                        Fixed64 friction = PhysicsConfig::DEFAULT_FRICTION,
                                        Fixed64 restitution = PhysicsConfig::DEFAULT_RESTITUTION);
  PhysicsPolygon& CreatePolygonWorldSpace(PhysicsPolygon::Vertices worldVertices, Fixed64 density, Fixed64 friction,
                                          Fixed64 restitution);
  PhysicsPolygon& CreatePolygonBodySpace(PhysicsPolygon::Vertices bodyVertices, Fixed64 density, Fixed64 friction,
                                         Fixed64 restitution);
  // Blank shapes that have never been used.
  PhysicsCircle& CreateCircle() { return blankCircles.emplace_back(); }
  PhysicsPolygon& CreatePolygon() { return blankPolygons.emplace_back(); }

  PhysicsBody& CreateDynamicBody(Fixed64Vector2 position, Fixed64 radians, PhysicsBody::Shapes shapesToAdd);
  PhysicsBody& CreateStaticBody(Fixed64Vector2 position, Fixed64 radians, PhysicsBody::Shapes shapesToAdd);
  // Puts back a body that RemoveBody took out.
  void AddBody(PhysicsBody& body, Fixed64Vector2 position, Fixed64 radians);
  // Both move the last body into the gap.
  void RemoveBody(PhysicsBody& body);
  void DestroyBody(PhysicsBody& body);
  const BodyList& Bodies() const { return bodies.values(); }

  // One step. The push out of the overlaps that it finds moves the bodies in the next step.
  void Update();
  // One step of a single body against the static bodies, and on request the dynamic ones.
  void Update(PhysicsBody& body, bool collideDynamic);

  // ticksBehind is 0 for now, and n for n steps ago. The next of these two queries overwrites the list.
  const BodyList& QueryPoint(Fixed64Vector2 point, const PhysicsBodyFilter& filter = {}, int32_t ticksBehind = 0);
  const BodyList& QueryCircle(Fixed64Vector2 origin, Fixed64 radius, const PhysicsBodyFilter& filter = {},
                              int32_t ticksBehind = 0);
  // The result is not cleared first: it keeps a nearer hit of an earlier cast.
  bool RayCast(const PhysicsRayCast& ray, PhysicsRayResult& result, const PhysicsBodyFilter& filter = {},
               int32_t ticksBehind = 0);
  bool CircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result,
                  const PhysicsBodyFilter& filter = {}, int32_t ticksBehind = 0);
  // Casts a fan of rays and reports every hit on a target that no occluder shadows.
  void PerformExplosion(Fixed64Vector2 origin, Fixed64 radius, const PhysicsExplosionCallback& callback,
                        const PhysicsBodyFilter& targetFilter, const PhysicsBodyFilter& occlusionFilter,
                        int32_t ticksBehind, int32_t rayCount);

  // Ready-made body filters, named for what they keep out.
  static bool FilterNone(const PhysicsBody& body) { return true; }
  static bool FilterAll(const PhysicsBody& body) { return false; }
  static bool FilterStatic(const PhysicsBody& body) { return !body.IsStatic(); }
  static bool FilterDynamic(const PhysicsBody& body) { return body.IsStatic(); }
  static PhysicsBodyFilter FilterExcept(const PhysicsBody& exception);

  // For bodies and the collision code.
  Manifold& AllocateManifold() { return manifoldPool.Allocate(); }
  Contact& AllocateContact() { return contactPool.Allocate(); }
  HistoryBuffer& AllocateHistory();
  void FreeHistory(HistoryBuffer& history) { historyPool.Deallocate(history); }
  void FreeShape(PhysicsShape& shape);
  void FreeContacts(std::span<Contact* const> contacts);

  Fixed64 DeltaTime;  // Seconds.
  int32_t IterationCount = PhysicsConfig::DEFAULT_ITERATION_COUNT;
  int32_t HistoryLength;  // Past states kept by each dynamic body that is added from now on.
  Fixed64 Elasticity;     // The solver's own: 1 in its elastic passes and 0 afterwards.
  Fixed64 Damping;

 private:
  static constexpr int32_t kInitialBodyCapacity = 10;

  IBroadPhase& BroadPhaseOf(const PhysicsBody& body);
  void AddBodyInternal(PhysicsBody& body);
  void RemoveBodyInternal(PhysicsBody& body);
  void FreeBody(PhysicsBody& body) { bodyPool.Deallocate(body); }

  void MoveBody(PhysicsBody& body);
  void BroadPhase();
  void TestBuffer(const PhysicsBody& query);
  void TestPair(const PhysicsBody& query, const PhysicsBody& candidate);
  void NarrowPhase(const PhysicsShape& sa, const PhysicsShape& sb);
  void UpdateCollision();
  void RunSolver(Fixed64 elasticity, int32_t passes);
  void FreeManifolds();

  template <class Query>
  const BodyList& Candidates(Query query);
  void PopulateFiltered(Fixed64Vector2 origin, Fixed64 radius, const PhysicsBodyFilter& filter, int32_t ticksBehind,
                        BodyList& buffer);
  Fixed64 GetOccludingDistance(const PhysicsRayCast& ray, int32_t ticksBehind) const;
  void TestTargets(const PhysicsRayCast& ray, const PhysicsExplosionCallback& callback, int32_t ticksBehind,
                   Fixed64 minOccluderDistance, Fixed64 rayWeight) const;

  CheapList<PhysicsBody> bodies{kInitialBodyCapacity};
  std::vector<Manifold*> manifolds;
  NaiveBroadphase dynamicBroadphase;
  TreeBroadphase staticBroadphase;

  BodyList reusableBuffer;
  BodyList reusableOutput;
  BodyList targetBodies;
  BodyList occludingBodies;

  PhysicsPool<PhysicsBody> bodyPool;
  PhysicsPool<PhysicsShape, PhysicsCircle> circlePool;
  PhysicsPool<PhysicsShape, PhysicsPolygon> polygonPool;
  PhysicsPool<Contact> contactPool;
  PhysicsPool<Manifold> manifoldPool;
  PhysicsPool<HistoryBuffer> historyPool;
  std::deque<PhysicsCircle> blankCircles;
  std::deque<PhysicsPolygon> blankPolygons;
};

}  // namespace Brask
