/*
 * Moves a free camera within a band of heights and switches the virtual cameras of a rig. Each
 * update refreshes the stored height and clears the changed flag, which turning and moving set
 * again. A zoom is a move followed by the height correction, and its speed comes from the stored
 * height. The rig helpers keep no state of their own.
 */
#include "client/view/camera/camera_control.h"

#include <algorithm>
#include <cmath>

#include "client/framework/util/math_view_utils.h"
#include "client/view/quality/graphics_quality.h"
#include "core/base/error.h"
#include "platform/scene/scene_object.h"
#include "platform/system/application.h"
#include "platform/system/input.h"

namespace Brask {

using namespace Engine;

void CameraControl::OnCreate() {
  BecomeInstance(*this);
  Input().touchesAsMouse = true;
}

// The floor is measured from the terrain and the ceiling from the world's zero. The ceiling comes
// last, so it wins if the two cross. With terrain at 5 and the default limits, a height of 6 rises
// to 8 and stores 3, and a height of 12 drops to 10 and stores 5.
void CameraControl::CorrectForHeight() {
  Vec3 position = transform().position();
  const float terrain = GetTerrainSampleHeight(position);
  if (position.y - terrain < _minCameraHeight) position.y = _minCameraHeight + terrain;
  position.y = std::min(position.y, _maxCameraHeight);
  transform().SetPosition(position);
  _camHeightWithTerrain = position.y - terrain;
}

// Between corrections the stored height does not take the terrain off; the zoom's speed is tuned to that.
void CameraControl::CameraUpdate() {
  _camHeightWithTerrain = transform().position().y;
  _cameraTransformChanged = false;
}

void CameraControl::RotateCamera(float v, float h) {
  const auto undoPitchWithin = [&](float angle, float low, float high) {
    if (angle >= low && angle <= high) transform().Rotate(AngleAxis(-v, kRight), Space::Self);
  };
  transform().Rotate(AngleAxis(h, kUp), Space::World);
  transform().Rotate(AngleAxis(v, kRight), Space::Self);
  // The angles are read again for each check, since an undo changes them. The yaw stays even when
  // the pitch is undone.
  undoPitchWithin(transform().eulerAngles().x, 90, 180);
  undoPitchWithin(transform().eulerAngles().x, 180, 270);
  // Past the vertical the camera is upside down, which reads as a roll.
  undoPitchWithin(transform().eulerAngles().z, 160, 200);
  _cameraTransformChanged = true;
}

void CameraControl::MoveCamera(const Vec3& dir) {
  transform().Translate(dir, Space::World);
  _cameraTransformChanged = true;
}

// Dropping y before normalising keeps the step's length independent of how steeply the camera
// looks.
Vec3 CameraControl::GetMovementVector(float angle, float v) const {
  const Vec3 forward = transform().forward();
  return Normalized(MathViewUtils::RotAround(angle, {forward.x, 0, forward.z}, kUp)) * v;
}

float CameraControl::GetMouseAngle() {
  const Vec2 center(Screen().width / 2, Screen().height / 2);
  const Vec2 top(center.x, Screen().height);
  // The reference vector points down because equal directions give 180. A pointer straight above
  // is 180 away from it, and 180 + 180 wraps to 0.
  return SignedAngleBetween2d(Input().pointerPosition() - center, center - top);
}

// The cross product's sign picks the side: (1, 0) against (0, 1) gives -90 + 180 = 90, and swapped
// they give 270. The remainder turns the 360 of opposite vectors into 0.
float CameraControl::SignedAngleBetween2d(const Vec2& a, const Vec2& b) {
  const float sign = a.y * b.x - a.x * b.y >= 0 ? 1 : -1;
  return std::fmod(Angle(a, b) * sign + 180, 360.0f);
}

void CameraControl::CameraZoom(float dT, float dr) {
  constexpr float kMargin = 0.1f;
  constexpr float kRate = 2;
  const float y = transform().position().y;
  // Without this, copysign would take a plain 0 as positive and zoom in.
  if (dr == 0) return;
  if (dr > 0 && std::min(_camHeightWithTerrain, y) <= _minCameraHeight + kMargin) return;
  if (dr < 0 && std::max(_camHeightWithTerrain, y) >= _maxCameraHeight - kMargin) return;
  MoveCamera(transform().forward() * (std::copysign(kRate, dr) * dT * _zoomSpeed * _camHeightWithTerrain));
  CorrectForHeight();
}

void CameraViewportModify::OnCreate() {
  if (const auto camera = object().GetComponent<Camera>()) GraphicsQualityUtil::Instance().OnCameraPreRender(*camera);
}

namespace CameraRigHelper {

RigBrain& GetFirstActiveBrain() {
  const auto brains = RigBrain::Active();
  if (brains.empty()) throw StateError("The camera rig's brain is missing");
  return *brains.front();
}

void ActiveVirtualCamera(VirtualCamera& camera, int32_t priority) {
  // The old camera drops first, so that a camera which is already live ends with the new priority
  // and not with 0.
  if (const auto& live = GetFirstActiveBrain().activeCamera()) live->priority = 0;
  camera.priority = priority;
}

void CutVirtualCamera(VirtualCamera& camera, int32_t priority) {
  ActiveVirtualCamera(camera, priority);
  camera.MoveToTopOfPriority();
  CutNowVirtualCamera();
}

void CutNowVirtualCamera() { GetFirstActiveBrain().ManualCutVirtualCamera(); }

void SetDefaultBlendTime(float time) { GetFirstActiveBrain().defaultBlendTime = time; }

void SetFreeLockRecentering(FreeLookCamera& freelock, bool enable) {
  freelock.recenterVertically = freelock.recenterToHeading = enable;
}

}  // namespace CameraRigHelper
}  // namespace Brask
