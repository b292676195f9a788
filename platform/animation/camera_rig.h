// The camera rig: virtual cameras, and the brain that puts a real camera where the foremost of them is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math/rotation.h"
#include "platform/scene/component.h"

namespace Brask::Engine {

// Its transform is the view that it offers.
class VirtualCamera : public Component {
 public:
  // Puts it ahead of the others of its priority, as enabling it does.
  void MoveToTopOfPriority();

  int32_t priority = 10;

 protected:
  void OnEnable() override { MoveToTopOfPriority(); }
};

class FreeLookCamera : public VirtualCamera {
 public:
  bool recenterVertically = false;
  bool recenterToHeading = false;
};

class RigBrain : public Component {
 public:
  // The enabled brains, the one enabled first at the front.
  static std::vector<Ptr<RigBrain>> Active();
  // Where the rig reads its input axes; only stored.
  static std::function<float(const std::string&)>& AxisReader();

  const Handle<VirtualCamera>& activeCamera() const { return activeCamera_; }
  // Places the camera now, and cuts to a new virtual camera without a blend.
  void ManualCutVirtualCamera();

  float defaultBlendTime = 2;  // Seconds.
  Vec3 m_CameraShakePosition;  // In the camera's own axes.
  Vec3 m_CameraShakeRotation;  // Added to its Euler angles.

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPhase(Phase phase) override;

 private:
  struct View {
    Vec3 position;
    Quat rotation;
  };

  void Place(float seconds);

  Transient<Handle<VirtualCamera>> activeCamera_;
  View view_;  // Without the shake.
  View blendFrom_;
  float blendElapsed_ = 0;
};

// A spline through waypoints given in its object's space.
class SmoothPath : public Component {
 public:
  struct Waypoint {
    Vec3 position;
    float roll = 0;
  };

  // The world position at a fraction of its length.
  Vec3 PositionAt(float fraction) const;

  std::vector<Waypoint> waypoints;
};

}  // namespace Brask::Engine
