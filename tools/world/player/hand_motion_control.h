// Movement by the stick, relative to the camera's heading, and automatic walks to a spot.
#pragma once

#include "tools/world/player/motion_control.h"

namespace Brask::World::Player {

// It runs only a character that has an animator.
class HandMotionControl : public IMotionControl {
 public:
  // Where a move ends that stays half a unit inside the active map. That is the position itself when the tile ahead
  // cannot be walked on, or there is no map.
  static Vec3 ClampToMap(const Vec3& position, const Vec3& movement);

  // Also fixes the camera's heading.
  void Initialize(Engine::Transform& newTransform, Ptr<Engine::Animator> newAnimator,
                  Ptr<Engine::CharacterController> newController) override;
  void UpdateMotion(Vec2 input) override;
  void FinalizeMotion() override;
  // With a duration it slides, as far as the map allows. Without, it hops there at once.
  void Teleport(const Vec3& target, float duration) override;
  void AutoMove(const Vec3& position, const Quat& rotation, FinishCallback onFinish) override;
  // Ends neither an automatic move nor a pause.
  void Stop() override;
  void Pause() override { m_Pause = true; }
  void Resume() override { m_Pause = false; }
  bool IsMoving() const override { return m_ForwardSpeed > 0; }

  void FinishAutoMove();

  float baseSpeed = 2.5f;        // At the smallest input.
  float maxForwardSpeed = 4.5f;  // At full input, and in automatic moves.

 private:
  void UpdateRotation(const Vec2& input, bool accelerating);
  void UpdateMovement(const Vec2& input);
  bool HasArrived() const;

  float m_ForwardSpeed = 0;
  Vec3 m_DeltaPosition;
  Quat m_WorldRotation;
  bool m_Pause = false;
  bool m_AutoMove = false;
  Vec3 m_AutoTargetPosition;
  Quat m_AutoTargetRotation;
  Engine::Transient<FinishCallback> m_AutoMoveFinishCallback;
};

}  // namespace Brask::World::Player
