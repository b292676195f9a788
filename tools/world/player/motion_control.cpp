/*
 * Carries out the actions that the motion controls share: it steps the character controller, turns
 * the transform and feeds the animator's speed. Initialize stores the handles that the other
 * methods work through, so it must run before any of them.
 */
#include "tools/world/player/motion_control.h"

#include "platform/system/clock.h"
#include "tools/world/utils/position_tools.h"

namespace Brask::World::Player {
namespace {

constexpr std::string_view kSpeedParameter = "Speed";

}  // namespace

void IMotionControl::Initialize(Engine::Transform& newTransform, Ptr<Engine::Animator> newAnimator,
                                Ptr<Engine::CharacterController> newController) {
  transform = newTransform;
  animator = newAnimator;
  characterController = newController;
  // Looked up once, so that ShowSpeed leaves an animator without this parameter alone.
  m_HasSpeedParameter = animator && animator->HasParameter(kSpeedParameter);
}

void IMotionControl::ShowSpeed(float speed) const {
  if (animator && m_HasSpeedParameter) animator->SetFloat(Engine::NameHash(kSpeedParameter), speed);
}

// At speed 4, a frame of 0.02 seconds gives a step of 0.08.
Vec3 IMotionControl::StepAhead(float speed) const { return transform->forward() * speed * Engine::Time().deltaTime(); }

void IMotionControl::FaceOverGround(const Vec3& point) const {
  transform->SetForward(Engine::Normalized(Utils::PositionTools::OverGroundHeading(transform->position(), point)));
}

void IMotionControl::Move(const Vec3& motion) const {
  if (characterController) characterController->Move(motion);
}

}  // namespace Brask::World::Player
