// The first, coarse stage of every physics query.
#pragma once

#include "battle/world/physics/physics_body.h"

namespace Brask {

// Holds bodies, each under its ProxyId, and appends those that a query may hit; the caller makes the exact tests.
class IBroadPhase {
 public:
  using Bodies = PhysicsBuffer<PhysicsBody>;

  virtual ~IBroadPhase() = default;

  virtual void AddBody(PhysicsBody& body) = 0;
  virtual void RemoveBody(PhysicsBody& body) = 0;
  // The body has moved.
  virtual void UpdateBody(PhysicsBody& body) = 0;

  virtual void QueryOverlap(const PhysicsAABB& aabb, Bodies& out) = 0;
  virtual void QueryPoint(Fixed64Vector2 point, Bodies& out) = 0;
  virtual void QueryCircle(Fixed64Vector2 point, Fixed64 radius, Bodies& out) = 0;
  virtual void RayCast(const PhysicsRayCast& ray, Bodies& out) = 0;
  virtual void CircleCast(const PhysicsRayCast& ray, Fixed64 radius, Bodies& out) = 0;
};

// Answers every query with all its bodies, so moving them costs nothing.
class NaiveBroadphase final : public IBroadPhase {
 public:
  void AddBody(PhysicsBody& body) override { bodies.Add(body); }
  void RemoveBody(PhysicsBody& body) override { bodies.Remove(body); }
  void UpdateBody(PhysicsBody& body) override {}

  void QueryOverlap(const PhysicsAABB& aabb, Bodies& out) override { AppendAll(out); }
  void QueryPoint(Fixed64Vector2 point, Bodies& out) override { AppendAll(out); }
  void QueryCircle(Fixed64Vector2 point, Fixed64 radius, Bodies& out) override { AppendAll(out); }
  void RayCast(const PhysicsRayCast& ray, Bodies& out) override { AppendAll(out); }
  void CircleCast(const PhysicsRayCast& ray, Fixed64 radius, Bodies& out) override { AppendAll(out); }

 private:
  static constexpr int32_t kInitialCapacity = 256;

  void AppendAll(Bodies& out) const { out.insert(out.end(), bodies.values().begin(), bodies.values().end()); }

  CheapList<PhysicsBody, &PhysicsBody::ProxyId> bodies{kInitialCapacity};
};

}  // namespace Brask
