// The components that move a character with one motion control at a time.
#pragma once

#include <vector>

#include "tools/world/player/hand_motion_control.h"
#include "tools/world/player/player_input.h"
#include "tools/world/player/spline_motion_control.h"

namespace Brask::World::Player {

// Entering a mode stops the control that was current. It listens to PlayerInput from its start and in the hand mode.
// The navigation mode is only reserved: asking for it changes nothing.
class CreatureMotionController : public Engine::Component, public Engine::RootMotionReceiver, public InputListener {
 public:
  enum class MotionControlMode { None = 0, Hand = 1, Navigation = 2, Spline = 3 };

  MotionControlMode activeMode() const { return m_ActiveMode; }
  Ptr<IMotionControl> currentControl();
  Ptr<Engine::Animator> animator() const { return m_Animator; }
  // It has had its first frame, before which it cannot be moved.
  bool HasInitial() const { return mHasInitial; }

  void ActivateHandControl();
  void ActivateSplineControl();
  void ActivateSplineControl(const std::vector<Vec3>& points, std::vector<float> speedFactors = {},
                             bool pointsAreGlobal = false, FinishCallback onFinish = nullptr);
  void ActivateNoneControl();
  void DeactivateControl() { ActivateNoneControl(); }
  void ActivateNavigationControl() {}
  void ActivateNavigationControl(const std::vector<Vec3>& points, bool ignoreInput = true,
                                 const FinishCallback& onReach = nullptr, int32_t startPoint = 0,
                                 bool moveToPath = true) {}

  void PauseMotion();
  void ResumeMotion();
  void StopMotion();

  void UpdateMoveInput(const Vec2& input) override { m_MoveInput = input; }
  // Makes the frame's movement. An animator on the same object calls it; for one further down, the scene must.
  void OnAnimatorMoveProxy();

  HandMotionControl m_HandControl;
  SplineMotionControl m_SplineControl;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnRootMotion() override { OnAnimatorMoveProxy(); }
  void OnPhase(Engine::Phase phase) override;
  void TearDown() override;

 private:
  void EnterMode(MotionControlMode mode);
  void ListenToInput(bool listen);

  Engine::Transient<MotionControlMode> m_ActiveMode;
  Engine::Handle<Engine::Animator> m_Animator;
  Vec2 m_MoveInput;
  Engine::Transient<bool> mHasInitial;
};

// The controller of a character that the computer drives.
class AIMotionController : public CreatureMotionController {};

// The player's controller: any input or command puts it into the hand mode. Its object gets a character controller.
class PlayerController : public CreatureMotionController {
 public:
  void UpdateMoveInput(const Vec2& input) override;

  // Slides backward, and takes no input meanwhile.
  void Knockback(float duration, float distance);
  void Teleport(const Vec3& position);
  void AutoMove(const Vec3& position, const Quat& rotation, FinishCallback onFinish);
  // Reserved, like the navigation mode.
  void NavigateTo(const Vec3& destination, const FinishCallback& onReach) {}
  void NavigateTo(const Vec3& destination, bool ignoreInput, const FinishCallback& onReach) {}

 protected:
  void OnCreate() override;
  void OnDestroy() override { DeactivateControl(); }

 private:
  void EnsureHandControl();
};

}  // namespace Brask::World::Player
