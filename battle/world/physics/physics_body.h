// A rigid body: shapes fixed to a frame, with its mass and motion.
#pragma once

#include <any>
#include <cstdint>
#include <span>
#include <vector>

#include "battle/world/physics/history_buffer.h"
#include "battle/world/physics/physics_aabb.h"
#include "battle/world/physics/physics_math.h"
#include "battle/world/physics/physics_pool.h"
#include "battle/world/physics/ray_cast.h"
#include "core/base/checked.h"

namespace Brask {

class PhysicsShape;
class PhysicsWorld;

enum class PhysicsBodyType { Static = 0, Dynamic = 1, Invalid = 2 };

// Made and owned by a PhysicsWorld. Angles are in radians. Queries take ticksBehind: 0 is now, and n is n steps ago as
// far as the body keeps history.
class PhysicsBody {
 public:
  using Shapes = std::span<PhysicsShape* const>;

  // Raises a StateError when the shapes weigh next to nothing.
  void InitializeDynamic(Fixed64Vector2 position, Fixed64 radians, Shapes shapesToAdd);
  void InitializeStatic(Fixed64Vector2 position, Fixed64 radians, Shapes shapesToAdd);
  // Places the body together with its shapes and box.
  void Set(Fixed64Vector2 position, Fixed64 radians);
  void AssignWorld(Ptr<PhysicsWorld> world) { World = world; }
  void AssignHistory(Ptr<HistoryBuffer> buffer) { history = buffer; }

  bool IsInWorld() const { return static_cast<bool>(World); }
  bool IsStatic() const {
    if (BodyType == PhysicsBodyType::Invalid) ThrowInvalidType();
    return BodyType == PhysicsBodyType::Static;
  }
  bool IsAtRest() const { return LinearVelocity == Fixed64Vector2() && AngularVelocity == 0; }

  // After a setter the shapes and the box follow at the next step, which also recomputes the facing from Angle.
  Fixed64Vector2 Position() const { return currentState.position; }
  void SetPosition(Fixed64Vector2 position) { currentState.position = position; }
  Fixed64Vector2 Facing() const { return currentState.facing; }
  void SetFacing(Fixed64Vector2 facing) { currentState.facing = facing; }
  const PhysicsAABB& AABB() const { return currentState.aabb; }

  void AddForce(Fixed64Vector2 force) { Force = Force + force; }
  void AddForce(Fixed64Vector2 force, Fixed64Vector2 point);
  void AddTorque(Fixed64 torque) { Torque += torque; }
  // j acts at r, relative to the body's position.
  void ApplyImpulse(Fixed64Vector2 j, Fixed64Vector2 r) {
    LinearVelocity = LinearVelocity + j * InvMass;
    AngularVelocity -= InvInertia * PhysicsMath::Cross(j, r);
  }
  void ApplyBias(Fixed64Vector2 j, Fixed64Vector2 r) {
    BiasVelocity = BiasVelocity + j * InvMass;
    BiasRotation -= InvInertia * PhysicsMath::Cross(j, r);
  }
  // One step of this body's own motion.
  void Update();

  bool CanCollide(const PhysicsBody& other) const;
  // A collision filter under which two dynamic bodies pass through each other.
  static bool DisallowDynamic(const PhysicsBody& a, const PhysicsBody& b) { return a.IsStatic() || b.IsStatic(); }
  static bool Filter(const PhysicsBody& body, const PhysicsBodyFilter& filter) { return !filter || filter(body); }

  void StoreState();
  // The oldest state known when the history does not reach that far.
  HistoryRecord GetState(int32_t ticksBehind) const;
  // As GetState, and tells whether the history reached that far.
  bool TryGetSpace(int32_t ticksBehind, Fixed64Vector2& position, Fixed64Vector2& facing) const;
  Fixed64Vector2 WorldToBodyPointCurrent(Fixed64Vector2 v) const { return currentState.WorldToBodyPoint(v); }
  Fixed64Vector2 BodyToWorldPointCurrent(Fixed64Vector2 v) const { return currentState.BodyToWorldPoint(v); }
  Physics::Axis BodyToWorldAxisCurrent(const Physics::Axis& axis) const { return currentState.BodyToWorldAxis(axis); }

  bool QueryAABBOnly(const PhysicsAABB& worldBounds, int32_t ticksBehind) const;
  bool QueryPoint(Fixed64Vector2 point, int32_t ticksBehind, bool bypassAABB = false) const;
  bool QueryCircle(Fixed64Vector2 origin, Fixed64 radius, int32_t ticksBehind, bool bypassAABB = false) const;
  // Once the box is hit, true means that result holds a hit, which may be an earlier one on another body.
  bool RayCast(const PhysicsRayCast& ray, PhysicsRayResult& result, int32_t ticksBehind, bool bypassAABB = false) const;
  bool CircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result, int32_t ticksBehind,
                  bool bypassAABB = false) const;

  void FreeHistory();
  void FreeShapes();
  // Forgets place and motion; mass, type, filter and shapes stay.
  void PartialReset();
  void Reset();

  HistoryRecord currentState;
  PhysicsBodyType BodyType = PhysicsBodyType::Invalid;
  Fixed64 Angle;
  Fixed64Vector2 LinearVelocity;
  Fixed64 AngularVelocity;
  Fixed64Vector2 Force;
  Fixed64 Torque;  // A positive torque lowers the angular velocity.
  Fixed64 Mass;
  Fixed64 Inertia;
  Fixed64 InvMass;
  Fixed64 InvInertia;
  // The solver's push out of an overlap: a displacement, not a rate. The next step applies and clears it.
  Fixed64Vector2 BiasVelocity;
  Fixed64 BiasRotation;

  std::vector<PhysicsShape*> shapes;
  PhysicsCollisionFilter CollisionFilter;
  std::any UserData;
  Ptr<PhysicsWorld> World;
  Ptr<HistoryBuffer> history;
  Ptr<IPhysicsPool<PhysicsBody>> Pool;
  int32_t Index = 0;     // In the world's list.
  int32_t ProxyId = -1;  // In its broad phase.

 private:
  [[noreturn]] static void ThrowInvalidType();

  void Initialize(Fixed64Vector2 position, Fixed64 radians, Shapes shapesToAdd);
  void SetFrame(Fixed64Vector2 position, Fixed64 radians);
  void ComputeDynamics();
  void SetStatic();
  void OnPositionUpdated();
  void UpdateAABB();
  void Integrate();
  void IntegrateForces(Fixed64 deltaTime);
  void IntegrateVelocity(Fixed64 deltaTime);
  void ClearForces();

  template <class ShapeCast>
  bool CastAtShapes(const HistoryRecord& state, const PhysicsRayCast& ray, PhysicsRayResult& result,
                    ShapeCast cast) const;
};

}  // namespace Brask
