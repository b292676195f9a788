// The base of the ways in which a character can be moved.
#pragma once

#include <functional>

#include "platform/animation/animator.h"
#include "platform/physics/bodies.h"
#include "platform/scene/transform.h"
#include "tools/world/vectors.h"

namespace Brask::World::Player {

using FinishCallback = std::function<void()>;

// Each frame, UpdateMotion works out the movement and FinalizeMotion makes it. A control ignores what it does not
// override.
class IMotionControl {
 public:
  virtual ~IMotionControl() = default;

  // Without a character controller nothing is moved.
  virtual void Initialize(Engine::Transform& newTransform, Ptr<Engine::Animator> newAnimator,
                          Ptr<Engine::CharacterController> newController);
  virtual void UpdateMotion(Vec2 input) {}
  virtual void FinalizeMotion() {}
  virtual void Teleport(const Vec3& target, float duration) {}
  virtual void AutoMove(const Vec3& position, const Quat& rotation, FinishCallback onFinish) {}
  virtual void Stop() {}
  virtual void Pause() {}
  virtual void Resume() {}
  virtual bool IsMoving() const { return false; }

 protected:
  // Sets the animator's "Speed", if it has one.
  void ShowSpeed(float speed) const;
  // This frame's way straight ahead.
  Vec3 StepAhead(float speed) const;
  void FaceOverGround(const Vec3& point) const;
  void Move(const Vec3& motion) const;

  Engine::Handle<Engine::Transform> transform;
  Engine::Handle<Engine::Animator> animator;
  Engine::Handle<Engine::CharacterController> characterController;

 private:
  bool m_HasSpeedParameter = false;
};

}  // namespace Brask::World::Player
