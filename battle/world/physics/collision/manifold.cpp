/*
 * Resolves overlaps with impulses, one contact at a time. PreStep must run first, as it derives
 * the levers, effective masses and targets that Solve reads; Solve is then repeated, and each pass
 * sees the velocities left by the contacts before it. Two quantities are solved apart: bias
 * velocity, which pushes overlapping bodies out, and real velocity, with bounce and friction. The
 * gathered totals, not the single impulses, are what gets clamped. A manifold borrows its contacts
 * from the world's pool and gives them back in ClearContacts.
 */
#include "battle/world/physics/collision/manifold.h"

#include <algorithm>

#include "battle/world/physics/physics_body.h"
#include "battle/world/physics/physics_world.h"
#include "battle/world/physics/shape/physics_shape.h"
#include "core/math/fixed_math.h"

namespace Brask {

using PhysicsMath::Cross;
using PhysicsMath::Dot;
using PhysicsMath::Left;
using PhysicsMath::Square;

Contact& Contact::Assign(Fixed64Vector2 contactPosition, Fixed64Vector2 contactNormal, Fixed64 contactPenetration) {
  // A pooled contact may carry totals from earlier use, and PreStep clears only jBias, so the
  // cached impulses have to be zeroed here.
  Reset();
  position = contactPosition;
  normal = contactNormal;
  penetration = contactPenetration;
  return *this;
}

void Contact::Reset() {
  // The link to the pool has to outlive the assignment of a blank contact.
  const auto pool = Pool;
  *this = Contact();
  Pool = pool;
}

Fixed64 Contact::BiasDist(Fixed64 dist) {
  // If the slop were 0.1 and the rate 0.2, a separation of -0.5 would give 0.2 * -0.4 = -0.08.
  return PhysicsConfig::ResolveRate * std::min(Fixed64::Zero, dist + PhysicsConfig::ResolveSlop);
}

void Contact::PreStep(const Manifold& manifold) {
  const PhysicsBody& a = *manifold.ShapeA->Body;
  const PhysicsBody& b = *manifold.ShapeB->Body;
  toA = position - a.Position();
  toB = position - b.Position();
  toALeft = Left(toA);
  toBLeft = Left(toB);

  // At least one body needs a mass, or KScalar is 0. PhysicsBody::CanCollide refuses two static
  // bodies.
  nMass = Fixed64::One / KScalar(a, b, normal);
  tMass = Fixed64::One / KScalar(a, b, Left(normal));
  bias = BiasDist(penetration);
  jBias = 0;
  // Taken before any impulse is applied, since the bounce depends on the speed of the impact and
  // solving changes that speed.
  restitution = manifold.Restitution * Dot(normal, RelativeVelocity(a, b));
}

bool Contact::Solve(const Manifold& manifold, Fixed64 elasticity) {
  PhysicsBody& a = *manifold.ShapeA->Body;
  PhysicsBody& b = *manifold.ShapeB->Body;
  // Both parts run before the results are joined; a direct || would skip the velocities whenever
  // the bias changed.
  const bool pushed = SolveBias(a, b);
  const bool accelerated = SolveVelocity(a, b, manifold.Friction, elasticity);
  return pushed || accelerated;
}

bool Contact::SolveBias(PhysicsBody& a, PhysicsBody& b) {
  const Fixed64Vector2 closing =
      (a.BiasVelocity + toALeft * a.BiasRotation) - (b.BiasVelocity + toBLeft * b.BiasRotation);
  // Aims at a closing speed equal to bias, which is 0 or negative, so the bodies part. The clamp
  // keeps the total from falling below 0, because a contact can push but not pull: with jBias 2
  // and a wish of -3, the impulse is -2.
  const Fixed64 impulse = std::max(-jBias, nMass * (Dot(closing, normal) - bias));
  if (impulse == 0) return false;

  jBias += impulse;
  ApplyNormalBiasImpulse(a, b, impulse);
  return true;
}

bool Contact::SolveVelocity(PhysicsBody& a, PhysicsBody& b, Fixed64 friction, Fixed64 elasticity) {
  // Map actors enter every step at rest, and then each product below is exactly 0.
  const bool untouched = restitution == 0 && cachedNormalImpulse == 0 && cachedTangentImpulse == 0;
  if (untouched && a.IsAtRest() && b.IsAtRest()) return false;

  const Fixed64Vector2 closing = RelativeVelocity(a, b);
  // With a closing speed of 4 and a manifold restitution of 0.5, restitution is 2; at elasticity 1
  // the impulse is nMass * 6, which turns the speed along the normal into -2. The total is kept
  // from going below 0, as for the bias.
  const Fixed64 normalImpulse =
      std::max(-cachedNormalImpulse, nMass * (Dot(closing, normal) + restitution * elasticity));
  cachedNormalImpulse += normalImpulse;

  // The normal total must be up to date here, because it limits the friction.
  const Fixed64 grip = friction * cachedNormalImpulse;
  // The total is clamped and only the difference applied: with grip 3, a total of 2 and a wish for
  // 5 more, the new total is 3 and the impulse 1.
  const Fixed64 total = FixedMath::Clamp(cachedTangentImpulse + Dot(closing, Left(normal)) * tMass, -grip, grip);
  const Fixed64 tangentImpulse = total - cachedTangentImpulse;
  cachedTangentImpulse = total;

  ApplyContactImpulse(a, b, normalImpulse, tangentImpulse);
  return normalImpulse != 0 || tangentImpulse != 0;
}

void Contact::SolveCached(const Manifold& manifold) {
  ApplyContactImpulse(*manifold.ShapeA->Body, *manifold.ShapeB->Body, cachedNormalImpulse, cachedTangentImpulse);
}

// The inverse of the mass that an impulse in this direction meets.
Fixed64 Contact::KScalar(const PhysicsBody& a, const PhysicsBody& b, Fixed64Vector2 direction) const {
  // A static body adds nothing, as both its inverses are 0. The levers must come from PreStep.
  return a.InvMass + b.InvMass + a.InvInertia * Square(Cross(toA, direction)) +
         b.InvInertia * Square(Cross(toB, direction));
}

// Along the normal, positive means that A approaches B.
Fixed64Vector2 Contact::RelativeVelocity(const PhysicsBody& a, const PhysicsBody& b) const {
  return (toALeft * a.AngularVelocity + a.LinearVelocity) - (toBLeft * b.AngularVelocity + b.LinearVelocity);
}

void Contact::ApplyContactImpulse(PhysicsBody& a, PhysicsBody& b, Fixed64 normalImpulse, Fixed64 tangentImpulse) const {
  const Fixed64Vector2 impulse = PhysicsMath::Rotate({normalImpulse, tangentImpulse}, normal);
  a.ApplyImpulse(-impulse, toA);
  b.ApplyImpulse(impulse, toB);
}

void Contact::ApplyNormalBiasImpulse(PhysicsBody& a, PhysicsBody& b, Fixed64 impulse) const {
  const Fixed64Vector2 push = normal * impulse;
  a.ApplyBias(-push, toA);
  b.ApplyBias(push, toB);
}

// The surfaces mix by geometric mean: 0.25 and 1 give 0.5, and a 0 on either side gives 0.
// Contacts from earlier use must already be cleared, since used is set to 0 without returning them
// to the pool.
Manifold& Manifold::Assign(PhysicsWorld& world, const PhysicsShape& shapeA, const PhysicsShape& shapeB) {
  world_ = &world;
  ShapeA = &shapeA;
  ShapeB = &shapeB;
  Restitution = Fixed64::Sqrt(shapeA.Restitution * shapeB.Restitution);
  Friction = Fixed64::Sqrt(shapeA.Friction * shapeB.Friction);
  used = 0;
  return *this;
}

bool Manifold::AddContact(Fixed64Vector2 position, Fixed64Vector2 normal, Fixed64 penetration) {
  // Checked before allocating, so a full manifold takes no contact from the pool.
  if (used == Count(contacts)) return false;
  Contact& contact = world_->AllocateContact().Assign(position, normal, penetration);
  contacts[used++] = &contact;
  return true;
}

void Manifold::PreStep() {
  for (Contact* contact : Contacts()) contact->PreStep(*this);
}

bool Manifold::Solve() {
  bool changed = false;
  // The |= does not short-circuit, so each contact is solved even after one has changed something.
  for (Contact* contact : Contacts()) changed |= contact->Solve(*this, world_->Elasticity);
  return changed;
}

void Manifold::SolveCached() {
  for (Contact* contact : Contacts()) contact->SolveCached(*this);
}

void Manifold::ClearContacts() {
  if (world_) world_->FreeContacts(Contacts());
  used = 0;
}

void Manifold::Reset() {
  // Must come first: returning the contacts needs world_, which is cleared below.
  ClearContacts();
  ShapeA = ShapeB = nullptr;
  Restitution = Friction = 0;
  world_ = nullptr;
}

}  // namespace Brask
