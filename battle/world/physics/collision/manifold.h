// The contacts between two shapes, and the impulse solver that works on them. Both live for one step.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "battle/world/physics/physics_config.h"
#include "battle/world/physics/physics_pool.h"
#include "core/base/checked.h"
#include "core/math/fixed64_vector2.h"

namespace Brask {

class Manifold;
class PhysicsBody;
class PhysicsShape;
class PhysicsWorld;

// One point of an overlap between shapes A and B.
class Contact {
 public:
  Contact& Assign(Fixed64Vector2 contactPosition, Fixed64Vector2 contactNormal, Fixed64 contactPenetration);
  void Reset();

  // The push wanted for a separation: 0 within the slop, and negative beyond it.
  static Fixed64 BiasDist(Fixed64 dist);

  void PreStep(const Manifold& manifold);
  // One solver iteration. False when it changed nothing.
  bool Solve(const Manifold& manifold, Fixed64 elasticity);
  // Applies the impulses gathered so far a second time.
  void SolveCached(const Manifold& manifold);

  Ptr<IPhysicsPool<Contact>> Pool;
  Fixed64Vector2 position;
  Fixed64Vector2 normal;  // From A to B.
  Fixed64 penetration;    // Negative when the shapes overlap.

 private:
  bool SolveBias(PhysicsBody& a, PhysicsBody& b);
  bool SolveVelocity(PhysicsBody& a, PhysicsBody& b, Fixed64 friction, Fixed64 elasticity);
  Fixed64 KScalar(const PhysicsBody& a, const PhysicsBody& b, Fixed64Vector2 direction) const;
  Fixed64Vector2 RelativeVelocity(const PhysicsBody& a, const PhysicsBody& b) const;
  void ApplyContactImpulse(PhysicsBody& a, PhysicsBody& b, Fixed64 normalImpulse, Fixed64 tangentImpulse) const;
  void ApplyNormalBiasImpulse(PhysicsBody& a, PhysicsBody& b, Fixed64 impulse) const;

  // From each body's position to the contact.
  Fixed64Vector2 toA;
  Fixed64Vector2 toB;
  Fixed64Vector2 toALeft;
  Fixed64Vector2 toBLeft;
  // Effective masses along the normal and across it.
  Fixed64 nMass;
  Fixed64 tMass;
  // What the solver aims at.
  Fixed64 restitution;
  Fixed64 bias;
  // The impulses gathered in this step.
  Fixed64 jBias;
  Fixed64 cachedNormalImpulse;
  Fixed64 cachedTangentImpulse;
};

// The contacts of one pair of shapes, solved in the order in which they were added.
class Manifold {
 public:
  Manifold& Assign(PhysicsWorld& world, const PhysicsShape& shapeA, const PhysicsShape& shapeB);
  // False when the manifold is full.
  bool AddContact(Fixed64Vector2 position, Fixed64Vector2 normal, Fixed64 penetration);
  std::span<Contact* const> Contacts() const { return {contacts.data(), static_cast<size_t>(used)}; }

  void PreStep();
  // One solver iteration. False when it changed nothing.
  bool Solve();
  void SolveCached();

  void ClearContacts();
  void Reset();

  Ptr<IPhysicsPool<Manifold>> Pool;
  Ptr<const PhysicsShape> ShapeA;
  Ptr<const PhysicsShape> ShapeB;
  Fixed64 Restitution;
  Fixed64 Friction;

 private:
  std::array<Contact*, PhysicsConfig::MAX_CONTACTS> contacts{};
  int32_t used = 0;
  Ptr<PhysicsWorld> world_;
};

}  // namespace Brask
