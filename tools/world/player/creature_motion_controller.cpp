/*
 * Switches a character between motion controls and passes input on to the current one. Input is
 * stored when it arrives, handed over in OnUpdate, and turned into movement when the animator
 * reports root motion. The player's controller adds commands that enter the hand mode first, since
 * they work through the hand control.
 */
#include "tools/world/player/creature_motion_controller.h"

#include <utility>

#include "platform/scene/scene_object.h"

namespace Brask::World::Player {

Ptr<IMotionControl> CreatureMotionController::currentControl() {
  if (activeMode() == MotionControlMode::Hand) return &m_HandControl;
  if (activeMode() == MotionControlMode::Spline) return &m_SplineControl;
  return nullptr;
}

void CreatureMotionController::EnterMode(MotionControlMode mode) {
  // Comes before the mode changes, because currentControl goes by the mode. Entering the same mode
  // again stops its control too.
  if (const auto control = currentControl()) control->Stop();
  ListenToInput(mode == MotionControlMode::Hand);
  m_ActiveMode = mode;
}

void CreatureMotionController::ListenToInput(bool listen) {
  const auto input = PlayerInput::Instance();
  if (!input) return;
  if (listen) return input->AddListener(*this);
  input->RemoveListener(*this);
}

void CreatureMotionController::ActivateHandControl() { EnterMode(MotionControlMode::Hand); }
void CreatureMotionController::ActivateSplineControl() { EnterMode(MotionControlMode::Spline); }
void CreatureMotionController::ActivateNoneControl() { EnterMode(MotionControlMode::None); }

void CreatureMotionController::ActivateSplineControl(const std::vector<Vec3>& points, std::vector<float> speedFactors,
                                                     bool pointsAreGlobal, FinishCallback onFinish) {
  // The mode is entered first: if the spline mode is already on, entering it stops the spline
  // control, which would end a path begun before.
  ActivateSplineControl();
  m_SplineControl.Start(points, std::move(speedFactors), pointsAreGlobal, std::move(onFinish));
}

void CreatureMotionController::PauseMotion() {
  if (const auto control = currentControl()) control->Pause();
}

void CreatureMotionController::ResumeMotion() {
  if (const auto control = currentControl()) control->Resume();
}

void CreatureMotionController::StopMotion() {
  const auto control = currentControl();
  if (!control) return;
  // Otherwise the next update would hand over the last input again.
  m_MoveInput = {};
  control->Stop();
}

void CreatureMotionController::OnAnimatorMoveProxy() {
  if (const auto control = currentControl()) control->FinalizeMotion();
}

void CreatureMotionController::OnStart() {
  const auto characterController = object().GetComponentInChildren<Engine::CharacterController>();
  m_Animator = object().GetComponentInChildren<Engine::Animator>();
  m_HandControl.Initialize(transform(), m_Animator, characterController);
  m_SplineControl.Initialize(transform(), m_Animator, characterController);
  // The mode may still be None here. Listening already lets the player's first input switch to the
  // hand mode.
  ListenToInput(true);
  mHasInitial = true;
}

void CreatureMotionController::OnUpdate() {
  if (const auto control = currentControl()) control->UpdateMotion(m_MoveInput);
}

void CreatureMotionController::OnPhase(Engine::Phase phase) {
  // The path is drawn whichever mode is active.
  if (phase == Engine::Phase::Overlay) m_SplineControl.DrawPath();
}

void CreatureMotionController::TearDown() {
  Component::TearDown();
  ListenToInput(false);
}

// Added at creation, so that OnStart finds it when it sets up the controls.
void PlayerController::OnCreate() { object().GetOrAddComponent<Engine::CharacterController>(); }

void PlayerController::EnsureHandControl() {
  if (activeMode() != MotionControlMode::Hand) ActivateHandControl();
}

void PlayerController::UpdateMoveInput(const Vec2& input) {
  // A zero input is stored but does not end another mode.
  if (glm::length(input) > 0) EnsureHandControl();
  CreatureMotionController::UpdateMoveInput(input);
}

void PlayerController::Knockback(float duration, float distance) {
  EnsureHandControl();
  StopMotion();
  // Facing +z at z 10, a distance of 3 aims for z 7. The map may shorten the slide.
  m_HandControl.Teleport(transform().position() - transform().forward() * distance, duration);
  if (animator()) animator()->Play(Engine::NameHash("Hurt"));
  // Takes the controller off the input for the slide's duration. Stopping the hand control clears
  // its speed and step but leaves the tween running.
  ActivateNoneControl();
  CallLater(duration, [this] { ActivateHandControl(); });
}

void PlayerController::Teleport(const Vec3& position) {
  EnsureHandControl();
  m_HandControl.Teleport(position, 0);
}

void PlayerController::AutoMove(const Vec3& position, const Quat& rotation, FinishCallback onFinish) {
  EnsureHandControl();
  m_HandControl.AutoMove(position, rotation, std::move(onFinish));
}

}  // namespace Brask::World::Player
