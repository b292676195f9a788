// The free camera, the viewport holder, and operations on the camera rig.
#pragma once

#include "client/framework/util/singleton.h"
#include "platform/animation/camera_rig.h"

namespace Brask {

// Turns, moves over flat ground, and zooms between two heights. Angles are degrees.
class CameraControl : public Engine::Component, public ComponentInstance<CameraControl> {
 public:
  void CorrectForHeight();
  void CameraUpdate();
  // Pitch v and yaw h. A pitch that would pass the vertical is undone.
  void RotateCamera(float v, float h);
  void MoveCamera(float angle, float v) { MoveCamera(GetMovementVector(angle, v)); }
  void MoveCamera(const Engine::Vec3& dir);
  // Along the ground: 0 is ahead and 90 to the left.
  Engine::Vec3 GetMovementVector(float angle, float v) const;
  // Seen from the middle of the screen: 0 is above and 90 to the left.
  static float GetMouseAngle();
  // In [0, 360), with 180 for vectors of one direction.
  static float SignedAngleBetween2d(const Engine::Vec2& a, const Engine::Vec2& b);
  // Only the sign of dr counts: above 0 zooms in. The step grows with the height.
  void CameraZoom(float dT, float dr);
  static float GetTerrainSampleHeight(const Engine::Vec3& position) { return 5; }

  float _zoomSpeed = 1;
  float _minCameraHeight = 3;   // Above the terrain.
  float _maxCameraHeight = 10;  // In the world.
  float _camHeightWithTerrain = 0;
  bool _cameraTransformChanged = false;

 protected:
  void OnCreate() override;
  void OnStart() override { CorrectForHeight(); }
  void OnUpdate() override { CameraUpdate(); }
};

// Puts the camera beside it on the scene cameras' viewport before its first frame.
class CameraViewportModify : public Engine::Component {
 protected:
  void OnCreate() override;
};

namespace CameraRigHelper {

// Raises a StateError without one, and so does all below that needs the brain.
Engine::RigBrain& GetFirstActiveBrain();
// The live virtual camera, if there is one, drops to priority 0, and the rig blends to whichever is then foremost.
void ActiveVirtualCamera(Engine::VirtualCamera& camera, int32_t priority);
// The same without a blend, and at once.
void CutVirtualCamera(Engine::VirtualCamera& camera, int32_t priority);
void CutNowVirtualCamera();
void SetDefaultBlendTime(float time);
void SetFreeLockRecentering(Engine::FreeLookCamera& freelock, bool enable);

}  // namespace CameraRigHelper
}  // namespace Brask
