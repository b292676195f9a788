/*
 * Offsets a camera by curves for a set time and then puts it back. StartShake stores the settings
 * and resets the time; the late update finds the origin, writes origin plus offset and advances
 * the time until it passes the length. The rig version also runs a routine that feeds the offsets
 * to the brain, and both work on the same passedTime.
 */
#include "client/view/camera/camera_shake.h"

#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask {

using namespace Engine;

// An equal priority passes, so a shake can replace one of its own rank.
bool CameraShakeBase::CanStartShake(int32_t piority) const {
  if (currentPiority <= piority) return true;
  LogInfo("Can not shake for low piority");
  return false;
}

void CameraShakeBase::StartShake(const Curve& shakeCurve, const Vec3& strength, const Curve& turnCurve,
                                 const Vec3& rotationStrength, float curveSpeed, float seconds) {
  curve = shakeCurve;
  directionStrength = strength;
  rotationCurve = turnCurve;
  rotationStrengh = rotationStrength;
  speed = curveSpeed;
  length = seconds;
  enableRotation = SqrLength(rotationStrength) > 0;
  passedTime = 0;
  if (!isShaking) StartRoutine(Shaking());
}

Routine CameraShakeBase::Shaking() {
  isShaking = true;
  co_await NextFrame();
}

// A reading that matches neither the origin nor the last write means that something else moved the
// transform. With origin 0 and 0.3 written, reading 0.3 keeps the origin, and reading 5 makes 5
// the new one.
void CameraShakeBase::TrackOrigin() {
  const auto track = [](Vec3& origin, const Vec3& written, const Vec3& now) {
    if (!NearlyEqual(now, origin) && !NearlyEqual(now, written)) origin = now;
  };
  track(originPositin, curPosition, transform().localPosition());
  track(originAngles, curAngles, transform().localEulerAngles());
}

void CameraShakeBase::OnLateUpdate() {
  TrackOrigin();
  if (IsOver()) {
    isShaking = false;
    enableRotation = false;
    currentPiority = kIdle;
    transform().SetLocalPosition(originPositin);
    transform().SetLocalEulerAngles(originAngles);
    return;
  }
  transform().SetLocalPosition(originPositin + PositionOffset());
  // Read back rather than computed, so that the next comparison uses the value as the transform
  // reports it.
  curPosition = transform().localPosition();
  if (enableRotation) {
    transform().SetLocalEulerAngles(originAngles + RotationOffset());
    curAngles = transform().localEulerAngles();
  }
  passedTime += Time().deltaTime();
}

void CameraRigShake::OnCreate() { rigBrain = object().GetComponent<RigBrain>(); }

Routine CameraRigShake::Shaking() {
  bool turned = false;  // The inherited step may clear enableRotation before this loop sees the end.
  while (!IsOver() && rigBrain && rigBrain->enabled()) {
    rigBrain->m_CameraShakePosition = PositionOffset();
    if (enableRotation) rigBrain->m_CameraShakeRotation = RotationOffset();
    turned = turned || enableRotation;
    // With frames of 0.02 the two steps add 0.04 a frame, so a length of 1 passes in about 0.5
    // seconds.
    passedTime += Time().deltaTime();
    co_await NextFrame();
  }
  if (rigBrain) {
    // The brain would otherwise keep the last offset after the loop ends.
    rigBrain->m_CameraShakePosition = {};
    if (turned || enableRotation) rigBrain->m_CameraShakeRotation = {};
  }
  enableRotation = false;
  currentPiority = kIdle;
}

}  // namespace Brask
