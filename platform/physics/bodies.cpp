/*
 * Moves bodies and characters until colliders stop them. Both go through MoveAxisByAxis, which
 * asks for the free way along one axis, advances the box and tests the next axis from there.
 * Comparing the motion made with the motion wanted then tells what was hit.
 */
#include "platform/physics/bodies.h"

#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"

namespace Brask::Engine {
namespace {

// Gives the part of the motion that was made.
Vec3 MoveAxisByAxis(SceneObject& mover, Bounds box, const Vec3& motion) {
  Vec3 made;
  for (const int axis : {0, 2, 1}) {
    made[axis] = Physics().FreeMove(box, axis, motion[axis], mover);
    box.center[axis] += made[axis];
  }
  if (made != Vec3{}) mover.transform().Translate(made, Space::World);
  return made;
}

}  // namespace

void RigidBody::OnPhase(Phase phase) {
  if (phase != Phase::Physics || isKinematic) return;
  const float step = Time().deltaTime();
  velocity += (std::exchange(force_, {}) / mass + (useGravity ? Physics().gravity : Vec3{})) * step;

  const auto collider = object().GetComponent<Collider>();
  const Vec3 wanted = velocity * step;
  const Vec3 made =
      MoveAxisByAxis(object(), collider ? collider->bounds() : Bounds{transform().position(), {}}, wanted);
  for (int axis = 0; axis < 3; ++axis) {
    // A blocked axis loses its speed, so a body at rest does not gather falling speed from
    // gravity.
    if (made[axis] != wanted[axis]) velocity[axis] = 0;
  }

  constexpr float kFriction = 0.6f;
  // Ending higher than wanted means that something below stopped the fall. With gravity of length
  // 10 and a step of 0.02, friction takes up to 0.12 off the speed.
  if (made.y > wanted.y) velocity = MoveTowards(velocity, {}, kFriction * glm::length(Physics().gravity) * step);
}

CharacterController::CharacterController() {
  center = kUp;
  size = {1, 2, 1};
}

void CharacterController::Move(const Vec3& motion) {
  // The box does not turn with the character.
  const Bounds upright{transform().TransformPoint(center), size * transform().worldScale()};
  grounded_ = MoveAxisByAxis(object(), upright, motion).y > motion.y;
}

}  // namespace Brask::Engine
