// Shakes a camera by keyframe curves.
#pragma once

#include "platform/animation/camera_rig.h"
#include "platform/math/curve.h"

namespace Brask {

// Shakes its own transform about an origin, which follows whatever else moves the transform.
// To start one: if CanStartShake, set currentPiority and call StartShake.
class CameraShakeBase : public Engine::Component {
 public:
  static constexpr int32_t kIdle = -1;

  // A refusal is logged.
  bool CanStartShake(int32_t piority) const;
  // The strengths are the offsets at a curve value of 1, in local units and in degrees. The speed scales the curves'
  // time, but not the length.
  void StartShake(const Engine::Curve& shakeCurve, const Engine::Vec3& strength, const Engine::Curve& turnCurve,
                  const Engine::Vec3& rotationStrength, float curveSpeed, float seconds);

  int32_t currentPiority = kIdle;

 protected:
  virtual Engine::Routine Shaking();
  void OnLateUpdate() override;

  bool IsOver() const { return passedTime > length; }
  Engine::Vec3 PositionOffset() const { return directionStrength * curve.Evaluate(speed * passedTime); }
  Engine::Vec3 RotationOffset() const { return rotationStrengh * rotationCurve.Evaluate(speed * passedTime); }

  bool enableRotation = false;
  float passedTime = 0;

 private:
  void TrackOrigin();

  Engine::Vec3 directionStrength;
  float length = 0;
  Engine::Curve curve;
  float speed = 1;
  Engine::Vec3 rotationStrengh;
  Engine::Curve rotationCurve;
  bool isShaking = false;
  Engine::Vec3 originPositin;
  Engine::Vec3 originAngles;
  Engine::Vec3 curPosition;  // What the last step wrote.
  Engine::Vec3 curAngles;
};

// For a camera that the rig places: it also hands the offsets to the rig's brain beside it.
// Its loop and the inherited step both advance the time, so a shake lasts half its length; authored clips depend on it.
class CameraRigShake : public CameraShakeBase {
 protected:
  void OnCreate() override;
  Engine::Routine Shaking() override;

 private:
  Engine::Handle<Engine::RigBrain> rigBrain;
};

}  // namespace Brask
