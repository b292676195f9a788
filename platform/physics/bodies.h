// Objects that move and are stopped by colliders. Both move as their world bounds, one axis at a time.
#pragma once

#include "platform/physics/collider.h"

namespace Brask::Engine {

// Falls and is pushed, without turning or bouncing, and comes to exact rest on what lies below.
class RigidBody : public Component {
 public:
  // Acts during the next fixed step.
  void AddForce(const Vec3& force) { force_ += force; }

  Vec3 velocity;
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;  // Moved only through its transform.

 protected:
  void OnPhase(Phase phase) override;

 private:
  Vec3 force_;
};

class CharacterController : public BoxCollider {
 public:
  CharacterController();

  // Sideways first, then up or down.
  void Move(const Vec3& motion);
  // Whether the last move was stopped from below.
  bool grounded() const { return grounded_; }

 private:
  bool grounded_ = false;
};

}  // namespace Brask::Engine
