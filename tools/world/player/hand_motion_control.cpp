/*
 * Moves a character by direct input, by an automatic walk to a target, or by a teleport.
 * UpdateMotion turns the character first, then sets the speed and leaves the step in
 * m_DeltaPosition; FinalizeMotion later carries that step out. An automatic walk overrides the
 * input until the target is close, then snaps to it and reports the finish. Teleports bypass this
 * cycle and move at once or by a tween.
 */
#include "tools/world/player/hand_motion_control.h"

#include <utility>

#include "platform/animation/camera_rig.h"
#include "platform/animation/tween.h"
#include "platform/system/clock.h"
#include "tools/world/map/map_loader.h"
#include "tools/world/utils/position_tools.h"

namespace Brask::World::Player {
namespace {

constexpr float kDefaultCameraYaw = -45;
constexpr float kTurnRate = 22;  // Of the remaining angle, each second.
constexpr float kDeadZone = 0.001f;
constexpr float kArrivalDistance = 0.1f;
constexpr float kGroundPressure = 1;
constexpr float kHopHeight = 10;
constexpr float kLookAhead = 0.5f;
constexpr float kSlideShortening = 0.1f;

// Shortens the slide until the map allows it or nothing is left of it.
Vec3 EndOfSlide(const Vec3& start, Vec3 delta) {
  const Vec3 direction = Engine::Normalized(delta);
  // A slide of 0.25 is tried at 0.25, 0.15 and 0.05 before it gives up. An end equal to the start
  // is how ClampToMap says that there is no map or no tile.
  while (true) {
    const Vec3 end = HandMotionControl::ClampToMap(start, delta);
    const Vec3 shorter = delta - direction * kSlideShortening;
    // A slide can be so long that a float does not register the shortening.
    const bool canShorten = glm::dot(shorter, direction) > 0 && shorter != delta;
    if (end != start || !canShorten) return end;
    delta = shorter;
  }
}

}  // namespace

Vec3 HandMotionControl::ClampToMap(const Vec3& position, const Vec3& movement) {
  const auto map = Map::MapLoader::ActiveMap();
  if (!map) return position;
  const Vec3 end = position + movement;
  // Tests a point half a unit ahead of the end and shifts the end by the same correction. If the
  // nearest tile stops at x 10, an end at 9.8 is probed at 10.3, corrected by -0.3 and becomes
  // 9.5.
  const Vec3 probe = end + Engine::Normalized(movement) * kLookAhead;
  const Map::NTInfo nearest = map->GetNearest(probe);
  if (!nearest.tile) return position;
  const Vec3 correction = nearest.clampedPosition - probe;
  return Engine::SqrLength(correction) > 1e-6f ? end + correction : end;
}

void HandMotionControl::Initialize(Engine::Transform& newTransform, Ptr<Engine::Animator> newAnimator,
                                   Ptr<Engine::CharacterController> newController) {
  IMotionControl::Initialize(newTransform, newAnimator, newController);
  const auto brains = Engine::RigBrain::Active();
  // Read once for each Initialize, so a camera that turns afterwards does not change what the
  // input directions mean.
  const float yaw = brains.empty() ? kDefaultCameraYaw : brains.front()->transform().eulerAngles().y;
  m_WorldRotation = Engine::AngleAxis(yaw, Engine::kUp);
}

void HandMotionControl::UpdateMotion(Vec2 input) {
  if (!animator || m_Pause) return;
  const float strength = Engine::SqrLength(input);
  // A diagonal input of 1, 1 is cut to length 1, while a half tilt keeps its strength.
  if (strength > 1) input = Engine::Normalized(input);
  UpdateRotation(input, /*accelerating=*/strength > 0);
  UpdateMovement(input);
}

void HandMotionControl::UpdateRotation(const Vec2& input, bool accelerating) {
  if (m_AutoMove) return FaceOverGround(m_AutoTargetPosition);
  if (!accelerating) return;
  const Quat target = Engine::LookRotation({input.x, 0, input.y}) * m_WorldRotation;
  // At 60 frames a second this covers about 0.37 of the remaining angle in a frame, so the turn
  // slows as it nears the target.
  transform->SetRotation(Engine::Lerp(transform->rotation(), target, Engine::Time().deltaTime() * kTurnRate));
}

void HandMotionControl::UpdateMovement(const Vec2& input) {
  if (m_AutoMove && HasArrived()) return FinishAutoMove();
  const float tilt = glm::length(input);
  if (m_AutoMove) {
    m_ForwardSpeed = maxForwardSpeed;
  } else {
    // Speed jumps to baseSpeed just past the dead zone. From a base of 2 to a maximum of 6, a tilt
    // of 0.5 gives 4.
    m_ForwardSpeed = tilt > kDeadZone ? baseSpeed + tilt * (maxForwardSpeed - baseSpeed) : 0;
  }
  ShowSpeed(m_ForwardSpeed);
  m_DeltaPosition = StepAhead(m_ForwardSpeed);
}

void HandMotionControl::FinalizeMotion() {
  // The step's own height is dropped for a constant push downward, which keeps the character on
  // the ground.
  if (!m_Pause) Move({m_DeltaPosition.x, -kGroundPressure, m_DeltaPosition.z});
}

void HandMotionControl::Teleport(const Vec3& target, float duration) {
  if (!characterController) return;
  const Vec3 start = transform->position();
  if (duration > 0) {
    Engine::Tween::Position(characterController->transform(), EndOfSlide(start, target - start), duration);
    return;
  }
  // Goes up, across and down again, to pass over what stands between. Only the timed slide above
  // is fitted to the map.
  Move(Engine::kUp * kHopHeight);
  Move(target - start);
  Move(Engine::kDown * kHopHeight);
}

void HandMotionControl::AutoMove(const Vec3& position, const Quat& rotation, FinishCallback onFinish) {
  m_AutoTargetPosition = position;
  m_AutoTargetRotation = rotation;
  FaceOverGround(position);
  // A walk already under way is replaced, and its callback is dropped without being called.
  m_AutoMove = true;
  m_AutoMoveFinishCallback = std::move(onFinish);
  // A target within reach finishes at once, so the callback can run before AutoMove returns.
  if (HasArrived()) FinishAutoMove();
}

bool HandMotionControl::HasArrived() const {
  return Utils::PositionTools::GetOverGroundDistance(transform->position(), m_AutoTargetPosition) <= kArrivalDistance;
}

void HandMotionControl::FinishAutoMove() {
  // Closes the remaining gap, up to 0.1 over the ground, by setting the exact target.
  transform->SetPosition(std::exchange(m_AutoTargetPosition, {}));
  transform->SetRotation(std::exchange(m_AutoTargetRotation, {}));
  m_ForwardSpeed = 0;
  // Or the last frame's step would be made once more, past the target.
  m_DeltaPosition = {};
  // Cleared before the callback, or a move that it starts would be switched off again.
  m_AutoMove = false;
  // Taken out first: it may begin the next move.
  if (const auto onFinish = std::exchange<FinishCallback>(m_AutoMoveFinishCallback, nullptr)) onFinish();
}

void HandMotionControl::Stop() {
  m_ForwardSpeed = 0;
  m_DeltaPosition = {};
  ShowSpeed(0);
}

}  // namespace Brask::World::Player
