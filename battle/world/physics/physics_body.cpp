/*
 * Moves a body through the world's steps and answers queries against its present or past place.
 * Set-up attaches the shapes, refreshes their world data and the box, and then makes the body
 * dynamic or static. Update records the old state before it integrates, so the newest history
 * record is one step old. Queries pick a state by age, try its box first unless told not to, and
 * carry the point or ray into body space, so the same shape data serves every age.
 */
#include "battle/world/physics/physics_body.h"

#include <algorithm>

#include "battle/world/physics/physics_config.h"
#include "battle/world/physics/physics_world.h"
#include "battle/world/physics/shape/physics_shape.h"
#include "core/base/error.h"

namespace Brask {

void PhysicsBody::ThrowInvalidType() { throw StateError("The physics body is not set up"); }

void PhysicsBody::InitializeDynamic(Fixed64Vector2 position, Fixed64 radians, Shapes shapesToAdd) {
  Initialize(position, radians, shapesToAdd);
  OnPositionUpdated();
  ComputeDynamics();
}

void PhysicsBody::InitializeStatic(Fixed64Vector2 position, Fixed64 radians, Shapes shapesToAdd) {
  Initialize(position, radians, shapesToAdd);
  OnPositionUpdated();
  SetStatic();
}

// Leaves the shapes' world data and the box stale; both callers follow it with OnPositionUpdated.
void PhysicsBody::Initialize(Fixed64Vector2 position, Fixed64 radians, Shapes shapesToAdd) {
  SetFrame(position, radians);
  shapes.assign(shapesToAdd.begin(), shapesToAdd.end());
  for (PhysicsShape* shape : shapes) shape->AssignBody(*this);
}

// Moves the body at once. Velocities and history stay as they are.
void PhysicsBody::Set(Fixed64Vector2 position, Fixed64 radians) {
  SetFrame(position, radians);
  OnPositionUpdated();
}

void PhysicsBody::SetFrame(Fixed64Vector2 position, Fixed64 radians) {
  currentState.position = position;
  Angle = radians;
  // Angle and facing describe the same rotation, so they are set together.
  currentState.facing = PhysicsMath::Polar(radians);
}

void PhysicsBody::ComputeDynamics() {
  Mass = Inertia = 0;
  for (const PhysicsShape* shape : shapes) {
    // A shape without density adds no mass, yet it still counts for the box and the queries.
    if (shape->Density == 0) continue;
    Mass += shape->Mass;
    // A shape's inertia is per unit of mass: masses 2 and 3 with inertias 4 and 1 give 2 * 4 + 3 *
    // 1 = 11.
    Inertia += shape->Mass * shape->Inertia;
  }
  // Checked before the division below, and before the body is marked as dynamic.
  if (Mass < PhysicsConfig::MINIMUM_DYNAMIC_MASS) throw StateError("Mass of dynamic too small");

  InvMass = Fixed64::One / Mass;
  InvInertia = Fixed64::One / Inertia;
  BodyType = PhysicsBodyType::Dynamic;
}

void PhysicsBody::SetStatic() {
  // With both inverses at 0, forces add no velocity, and the contact solver treats the body as
  // immovable.
  Mass = Inertia = InvMass = InvInertia = 0;
  BodyType = PhysicsBodyType::Static;
}

void PhysicsBody::OnPositionUpdated() {
  // The shapes go first, because the box is merged from theirs.
  for (PhysicsShape* shape : shapes) shape->OnBodyPositionUpdated();
  UpdateAABB();
}

void PhysicsBody::UpdateAABB() {
  // Inside out, so a body without shapes intersects nothing.
  PhysicsAABB box(Fixed64::NegativeInfinity, Fixed64::PositiveInfinity, Fixed64::PositiveInfinity,
                  Fixed64::NegativeInfinity);
  for (const PhysicsShape* shape : shapes) box = PhysicsAABB::CreateMerged(box, shape->AABB());
  currentState.aabb = box;
}

void PhysicsBody::AddForce(Fixed64Vector2 force, Fixed64Vector2 point) {
  AddForce(force);
  // The lever runs from the point to the body, and IntegrateForces subtracts the torque; the two
  // signs cancel. A force (0, 1) at (1, 0) from the centre gives torque -1 and so a positive spin.
  AddTorque(PhysicsMath::Cross(Position() - point, force));
}

void PhysicsBody::Update() {
  StoreState();
  Integrate();
  OnPositionUpdated();
}

void PhysicsBody::Integrate() {
  const PhysicsWorld& world = *World;
  // Damping is a factor per step and is not scaled by DeltaTime.
  LinearVelocity = LinearVelocity * world.Damping;
  AngularVelocity *= world.Damping;

  // Splitting the acceleration makes the move exact for a constant force. From rest, without
  // damping, an acceleration of 2 over a step of 1 moves the body at speed 1, a distance of 1, and
  // leaves it with speed 2.
  IntegrateForces(world.DeltaTime);
  IntegrateVelocity(world.DeltaTime);
  IntegrateForces(world.DeltaTime);
  // Forces last for one step and must be added again for the next.
  ClearForces();
}

// Half of the step's acceleration: one half comes before the move and one after.
void PhysicsBody::IntegrateForces(Fixed64 deltaTime) {
  LinearVelocity = LinearVelocity + Force * InvMass * deltaTime * Fixed64::Half;
  AngularVelocity -= Torque * InvInertia * deltaTime * Fixed64::Half;
}

void PhysicsBody::IntegrateVelocity(Fixed64 deltaTime) {
  // The bias is a shift for this step, so it is not multiplied by time. It never enters the real
  // velocity, and pushing bodies apart therefore adds no speed.
  SetFrame(Position() + LinearVelocity * deltaTime + BiasVelocity, Angle + AngularVelocity * deltaTime + BiasRotation);
}

void PhysicsBody::ClearForces() {
  Force = BiasVelocity = Fixed64Vector2();
  Torque = BiasRotation = 0;
}

// Only this body's filter is asked, with this body as the first argument. Without a filter
// everything passes except the body itself and a pair of static ones.
bool PhysicsBody::CanCollide(const PhysicsBody& other) const {
  if (this == &other || (IsStatic() && other.IsStatic())) return false;
  return !CollisionFilter || CollisionFilter(*this, other);
}

void PhysicsBody::StoreState() {
  if (history) history->Store(currentState);
}

HistoryRecord PhysicsBody::GetState(int32_t ticksBehind) const {
  HistoryRecord state = currentState;
  // Record 0 is the state before the last move, so 1 tick behind reads record 0. Too large an age
  // gives the oldest record, and an empty history leaves the current state.
  if (ticksBehind != 0 && history) history->TryGet(ticksBehind - 1, state);
  return state;
}

// Unlike GetState, it tells whether that exact tick was found. The outputs are written either way,
// with the nearest state to be had.
bool PhysicsBody::TryGetSpace(int32_t ticksBehind, Fixed64Vector2& position, Fixed64Vector2& facing) const {
  if (ticksBehind < 0) throw ArgumentError("ticksBehind");
  HistoryRecord state = currentState;
  const bool found = ticksBehind == 0 || (history && history->TryGet(ticksBehind - 1, state));
  position = state.position;
  facing = state.facing;
  return found;
}

bool PhysicsBody::QueryAABBOnly(const PhysicsAABB& worldBounds, int32_t ticksBehind) const {
  return GetState(ticksBehind).aabb.Intersect(worldBounds);
}

bool PhysicsBody::QueryPoint(Fixed64Vector2 point, int32_t ticksBehind, bool bypassAABB) const {
  const HistoryRecord state = GetState(ticksBehind);
  if (!bypassAABB && !state.aabb.QueryPoint(point)) return false;
  const Fixed64Vector2 local = state.WorldToBodyPoint(point);
  return std::any_of(shapes.begin(), shapes.end(), [&](const PhysicsShape* shape) { return shape->QueryPoint(local); });
}

bool PhysicsBody::QueryCircle(Fixed64Vector2 origin, Fixed64 radius, int32_t ticksBehind, bool bypassAABB) const {
  const HistoryRecord state = GetState(ticksBehind);
  // The grown box is too generous near its corners, so passing it only means that the shapes must
  // be asked.
  if (!bypassAABB && !state.aabb.QueryCircleApprox(origin, radius)) return false;
  const Fixed64Vector2 local = state.WorldToBodyPoint(origin);
  return std::any_of(shapes.begin(), shapes.end(),
                     [&](const PhysicsShape* shape) { return shape->QueryCircle(local, radius); });
}

template <class ShapeCast>
bool PhysicsBody::CastAtShapes(const HistoryRecord& state, const PhysicsRayCast& ray, PhysicsRayResult& result,
                               ShapeCast cast) const {
  const PhysicsRayCast localRay = state.WorldToBodyRay(ray);
  for (const PhysicsShape* shape : shapes) {
    // A start inside a shape cannot be beaten, so the search ends. After an ordinary hit it goes
    // on, as a later shape may be nearer.
    if (cast(*shape, localRay) && result.IsContained()) return true;
  }
  // The result may still hold a hit on another body, whose normal must not be turned by this
  // body's facing.
  if (result.Body() == this) result.normal = state.BodyToWorldDirection(result.normal);
  return result.IsValid();
}

bool PhysicsBody::RayCast(const PhysicsRayCast& ray, PhysicsRayResult& result, int32_t ticksBehind,
                          bool bypassAABB) const {
  const HistoryRecord state = GetState(ticksBehind);
  if (!bypassAABB && !state.aabb.RayCast(ray)) return false;
  return CastAtShapes(state, ray, result, [&](const PhysicsShape& shape, const PhysicsRayCast& localRay) {
    return shape.RayCast(localRay, result);
  });
}

bool PhysicsBody::CircleCast(const PhysicsRayCast& ray, Fixed64 radius, PhysicsRayResult& result, int32_t ticksBehind,
                             bool bypassAABB) const {
  const HistoryRecord state = GetState(ticksBehind);
  if (!bypassAABB && !state.aabb.CircleCastApprox(ray, radius)) return false;
  return CastAtShapes(state, ray, result, [&](const PhysicsShape& shape, const PhysicsRayCast& localRay) {
    return shape.CircleCast(localRay, radius, result);
  });
}

void PhysicsBody::FreeHistory() {
  // The history goes back through the world, so this must run while World is still set.
  if (World && history) World->FreeHistory(*history);
  history = nullptr;
}

void PhysicsBody::FreeShapes() {
  if (World) {
    for (PhysicsShape* shape : shapes) World->FreeShape(*shape);
  }
  shapes.clear();
}

// Drops the history without returning it, so FreeHistory has to come first. Shapes, mass, type and
// World are kept.
void PhysicsBody::PartialReset() {
  history = nullptr;
  currentState = {};
  LinearVelocity = Fixed64Vector2();
  AngularVelocity = 0;
  ClearForces();
}

// The shape list is not touched. FreeShapes must run before this, since it needs the World that is
// cleared here.
void PhysicsBody::Reset() {
  PartialReset();
  UserData.reset();
  World = nullptr;
  BodyType = PhysicsBodyType::Invalid;
  CollisionFilter = nullptr;
  Angle = Mass = Inertia = InvMass = InvInertia = 0;
}

}  // namespace Brask
