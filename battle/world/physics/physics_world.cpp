/*
 * Steps the bodies and resolves their collisions. A step moves the dynamic bodies, gathers pairs
 * whose boxes overlap, turns touching shapes into manifolds, solves those and hands them back to
 * their pool. Bodies, shapes, histories and manifolds come from pools, and a body is listed both
 * in the body list and in one of two broad phases, picked by its type. The manifold list and the
 * reusable buffer are scratch state shared by the stages, so steps must not overlap.
 */
#include "battle/world/physics/physics_world.h"

#include "battle/world/physics/collision/collision.h"

namespace Brask {

PhysicsWorld::PhysicsWorld(Fixed64 deltaTime, int32_t historyLength, Fixed64 damping)
    : DeltaTime(deltaTime), HistoryLength(historyLength), Damping(damping) {
  constexpr size_t kBufferCapacity = 256;
  reusableBuffer.reserve(kBufferCapacity);
  reusableOutput.reserve(kBufferCapacity);
}

PhysicsCircle& PhysicsWorld::CreateCircleWorldSpace(Fixed64Vector2 worldSpaceOrigin, Fixed64 radius, Fixed64 density,
                                                    Fixed64 friction, Fixed64 restitution) {
  PhysicsCircle& circle = circlePool.Allocate();
  circle.InitializeFromWorldSpace(worldSpaceOrigin, radius, density, friction, restitution);
  return circle;
}

PhysicsPolygon& PhysicsWorld::CreatePolygonWorldSpace(PhysicsPolygon::Vertices worldVertices, Fixed64 density,
                                                      Fixed64 friction, Fixed64 restitution) {
  PhysicsPolygon& polygon = polygonPool.Allocate();
  polygon.InitializeFromWorldVertices(worldVertices, density, friction, restitution);
  return polygon;
}

PhysicsPolygon& PhysicsWorld::CreatePolygonBodySpace(PhysicsPolygon::Vertices bodyVertices, Fixed64 density,
                                                     Fixed64 friction, Fixed64 restitution) {
  PhysicsPolygon& polygon = polygonPool.Allocate();
  polygon.InitializeFromBodyVertices(bodyVertices, density, friction, restitution);
  return polygon;
}

PhysicsBody& PhysicsWorld::CreateDynamicBody(Fixed64Vector2 position, Fixed64 radians,
                                             PhysicsBody::Shapes shapesToAdd) {
  PhysicsBody& body = bodyPool.Allocate();
  // Must come before the body is added: its type picks the broad phase, and its box has to be in
  // place by then.
  body.InitializeDynamic(position, radians, shapesToAdd);
  AddBodyInternal(body);
  return body;
}

PhysicsBody& PhysicsWorld::CreateStaticBody(Fixed64Vector2 position, Fixed64 radians, PhysicsBody::Shapes shapesToAdd) {
  PhysicsBody& body = bodyPool.Allocate();
  body.InitializeStatic(position, radians, shapesToAdd);
  AddBodyInternal(body);
  return body;
}

void PhysicsWorld::AddBody(PhysicsBody& body, Fixed64Vector2 position, Fixed64 radians) {
  body.Set(position, radians);  // First, because the tree files a body under the box that it has on entry.
  AddBodyInternal(body);
}

void PhysicsWorld::RemoveBody(PhysicsBody& body) {
  RemoveBodyInternal(body);
  body.PartialReset();
}

void PhysicsWorld::DestroyBody(PhysicsBody& body) {
  body.FreeShapes();  // While the body still knows its world.
  RemoveBodyInternal(body);
  // Last, because Deallocate resets the body, while the removal still reads its type and its slot
  // in the list.
  FreeBody(body);
}

// A body's type must not change while it is in the world, or its removal would search the wrong
// broad phase.
IBroadPhase& PhysicsWorld::BroadPhaseOf(const PhysicsBody& body) {
  if (body.IsStatic()) return staticBroadphase;
  return dynamicBroadphase;
}

void PhysicsWorld::AddBodyInternal(PhysicsBody& body) {
  BroadPhaseOf(body).AddBody(body);
  bodies.Add(body);
  body.AssignWorld(this);
  if (HistoryLength > 0 && !body.IsStatic()) body.AssignHistory(&AllocateHistory());
}

void PhysicsWorld::RemoveBodyInternal(PhysicsBody& body) {
  BroadPhaseOf(body).RemoveBody(body);
  bodies.Remove(body);
  body.FreeHistory();
  body.AssignWorld(nullptr);
}

HistoryBuffer& PhysicsWorld::AllocateHistory() {
  HistoryBuffer& history = historyPool.Allocate();
  history.Initialize(HistoryLength);
  return history;
}

void PhysicsWorld::FreeShape(PhysicsShape& shape) {
  // Each pool casts the shape down to its own class, so the type has to pick the matching pool.
  if (shape.Type() == PhysicsShape::ShapeType::Polygon) {
    polygonPool.Deallocate(shape);
  } else {
    circlePool.Deallocate(shape);
  }
}

void PhysicsWorld::FreeContacts(std::span<Contact* const> contacts) {
  for (Contact* contact : contacts) contactPool.Deallocate(*contact);
}

void PhysicsWorld::Update() {
  // All bodies move before any pair is tested, so that every contact is found between final
  // positions of this step.
  for (PhysicsBody* body : Bodies()) {
    if (!body->IsStatic()) MoveBody(*body);
  }
  BroadPhase();
  UpdateCollision();
  FreeManifolds();
}

// Moves this body alone; the others keep their places, even where they take part in a contact.
void PhysicsWorld::Update(PhysicsBody& body, bool collideDynamic) {
  if (body.IsStatic()) return;
  MoveBody(body);

  reusableBuffer.clear();
  staticBroadphase.QueryOverlap(body.AABB(), reusableBuffer);
  if (collideDynamic) dynamicBroadphase.QueryOverlap(body.AABB(), reusableBuffer);
  TestBuffer(body);
  UpdateCollision();
  FreeManifolds();
}

void PhysicsWorld::MoveBody(PhysicsBody& body) {
  body.Update();
  // Keeps the broad phase in line with the box that the move has just changed. Callers have
  // already turned static bodies away.
  dynamicBroadphase.UpdateBody(body);
}

// Each dynamic body meets the static bodies near it, and then the dynamic ones after it in the list.
void PhysicsWorld::BroadPhase() {
  const int32_t count = bodies.Count();
  for (int32_t i = 0; i < count; ++i) {
    const PhysicsBody& query = bodies[i];
    if (query.IsStatic()) continue;
    const PhysicsAABB box = query.AABB();

    reusableBuffer.clear();
    staticBroadphase.QueryOverlap(box, reusableBuffer);
    TestBuffer(query);

    // Starting after i tests a dynamic pair once. With bodies 0, 2 and 3 dynamic and 1 static, the
    // pairs are 0-2, 0-3 and 2-3.
    for (int32_t j = i + 1; j < count; ++j) {
      const PhysicsBody& candidate = bodies[j];
      if (box.Intersect(candidate.AABB()) && !candidate.IsStatic()) TestPair(query, candidate);
    }
  }
}

void PhysicsWorld::TestBuffer(const PhysicsBody& query) {
  for (int32_t i = 0; i < Count(reusableBuffer); ++i) {
    const PhysicsBody& candidate = *reusableBuffer[i];
    // The tree's leaves carry a margin, so it can report bodies whose real boxes do not meet.
    if (query.AABB().Intersect(candidate.AABB())) TestPair(query, candidate);
  }
}

void PhysicsWorld::TestPair(const PhysicsBody& query, const PhysicsBody& candidate) {
  // Both bodies are asked, so either one can refuse the pair.
  if (!query.CanCollide(candidate) || !candidate.CanCollide(query)) return;
  for (const PhysicsShape* sa : query.shapes) {
    for (const PhysicsShape* sb : candidate.shapes) NarrowPhase(*sa, *sb);
  }
}

void PhysicsWorld::NarrowPhase(const PhysicsShape& sa, const PhysicsShape& sb) {
  // Overlapping body boxes do not mean that these two shapes are near each other, so their own
  // boxes are compared before the costlier dispatch.
  if (!sa.AABB().Intersect(sb.AABB())) return;
  if (const auto manifold = Collision::Dispatch(*this, sa, sb)) manifolds.push_back(manifold.get());
}

// The default of 20 iterations gives 6 elastic and 13 inelastic passes.
void PhysicsWorld::UpdateCollision() {
  for (Manifold* manifold : manifolds) manifold->PreStep();
  RunSolver(Fixed64::One, IterationCount / 3);
  for (Manifold* manifold : manifolds) manifold->SolveCached();
  // Both divisions round down: a count of 2 gives no elastic pass and one inelastic, and a count
  // of 1 gives no pass at all.
  RunSolver(Fixed64::Zero, IterationCount * 2 / 3);
}

void PhysicsWorld::RunSolver(Fixed64 elasticity, int32_t passes) {
  Elasticity = elasticity;
  for (int32_t pass = 0; pass < passes; ++pass) {
    bool changed = false;
    // The |= calls Solve on every manifold; a short-circuiting || would skip the rest of the pass
    // after the first change.
    for (Manifold* manifold : manifolds) changed |= manifold->Solve();
    // Every further pass would start from the same values, and so change nothing either.
    if (!changed) return;
  }
}

void PhysicsWorld::FreeManifolds() {
  for (Manifold* manifold : manifolds) manifoldPool.Deallocate(*manifold);
  // Without this the next step would solve these manifolds again and return them to the pool
  // twice.
  manifolds.clear();
}

}  // namespace Brask
