/*
 * Carries out a unit's moves and turns. Without a physics body the new position goes straight to
 * the unit. With one, the mode picks the call that acts: Move sets the body's velocity in
 * DriveVelocity, and MoveTo places the body in PlaceBody. In PlaceBody, Move still reaches the
 * body, because DefaultMover::Move calls the virtual MoveTo.
 */
#include "battle/world/unit/unit_mover.h"

#include "battle/world/physics/physics_body.h"
#include "battle/world/unit/unit_facade.h"
#include "core/math/fixed64_quaternion.h"
#include "core/math/fixed_math.h"
#include "core/math/game_utils.h"

namespace Brask {

void DefaultMover::Move(const Fixed64Vector3& velocity, Fixed64 deltaTime) {
  MoveTo(*_unit.position() + velocity * deltaTime);
}

void DefaultMover::MoveTo(const Fixed64Vector3& position) { _unit.SetPosition(Vec3Ref(position)); }

void PhysicsMover::Move(const Fixed64Vector3& velocity, Fixed64 deltaTime) {
  if (physicsBody && mode == Mode::DriveVelocity) {
    physicsBody->LinearVelocity = velocity.ToXZVector2();
    return;
  }
  DefaultMover::Move(velocity, deltaTime);
}

void PhysicsMover::MoveTo(const Fixed64Vector3& position) {
  if (!physicsBody) {
    DefaultMover::MoveTo(position);
  } else if (mode == Mode::PlaceBody) {
    // Clearing both velocities keeps the body from drifting on from where it is placed.
    physicsBody->LinearVelocity = {};
    physicsBody->AngularVelocity = 0;
    physicsBody->SetPosition(position.ToXZVector2());
  }
}

void PhysicsMover::Rotate(Fixed64Vector3& targetOrientation, Fixed64 angularSpeed, Fixed64 deltaTime) {
  constexpr Fixed64 kDeadZoneDegrees = 1;
  const Fixed64 facing = _unit.facing();
  if (GameUtils::UnsignedTurnAmount(facing, GameUtils::Vec3ToFacing(targetOrientation)) < kDeadZoneDegrees) return;

  const auto from = Fixed64Quaternion::Euler(0, facing, 0);
  const auto to = Fixed64Quaternion::LookRotation(targetOrientation);
  // The angular speed is in radians per second, so a speed of 2 over 0.5 s allows a turn of about
  // 57.3 degrees.
  const auto turned = Fixed64Quaternion::RotateTowards(from, to, angularSpeed * Fixed64::Rad2Deg * deltaTime);
  _unit.SetFacing(UnitFacade::FacingOf(turned * Fixed64Vector3::forward));
}

}  // namespace Brask
