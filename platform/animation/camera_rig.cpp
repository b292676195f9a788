/*
 * Picks the virtual camera to show and moves the real camera to it, blending when the choice
 * changes. Virtual cameras and brains enter the shared Rig state as they are enabled; a disabled
 * camera stays listed but is passed over by Foremost. Each brain calls Place in the CameraRig
 * phase, or at once for a manual cut.
 */
#include "platform/animation/camera_rig.h"

#include <algorithm>
#include <limits>

#include "core/containers/list.h"
#include "platform/math/polyline.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"
#include "platform/system/clock.h"

namespace Brask::Engine {
namespace {

// An infinite elapsed time is never below the blend time, so it skips a new blend and also ends
// one under way.
constexpr float kNoBlend = std::numeric_limits<float>::infinity();

struct Rig {
  std::vector<Handle<VirtualCamera>> cameras;  // The latest last.
  std::vector<Ptr<RigBrain>> brains;
  std::function<float(const std::string&)> axisReader;

  Handle<VirtualCamera> Foremost() const {
    Handle<VirtualCamera> best;
    for (const Handle<VirtualCamera>& camera : cameras) {
      // On equal priority the later entry wins, which is why moving to the top means moving to the
      // end of the list.
      if (camera && camera->activeAndEnabled() && (!best || camera->priority >= best->priority)) best = camera;
    }
    return best;
  }
};

}  // namespace

void VirtualCamera::MoveToTopOfPriority() {
  auto& cameras = State<Rig>().cameras;
  std::erase_if(cameras, [this](const auto& camera) { return !camera || camera == this; });
  cameras.emplace_back(*this);
}

std::vector<Ptr<RigBrain>> RigBrain::Active() { return State<Rig>().brains; }

std::function<float(const std::string&)>& RigBrain::AxisReader() { return State<Rig>().axisReader; }

void RigBrain::ManualCutVirtualCamera() { Place(kNoBlend); }

void RigBrain::OnEnable() { State<Rig>().brains.push_back(this); }

void RigBrain::OnDisable() { Remove(State<Rig>().brains, this); }

void RigBrain::OnPhase(Phase phase) {
  if (phase == Phase::CameraRig) Place(Time().deltaTime());
}

void RigBrain::Place(float seconds) {
  const Handle<VirtualCamera> foremost = State<Rig>().Foremost();
  if (activeCamera_.id() != foremost.id()) {
    // The blend starts from the view last computed, even one halfway through another blend, so an
    // interruption causes no jump.
    blendFrom_ = view_;
    blendElapsed_ = activeCamera_.id() == 0 ? kNoBlend : 0;
    activeCamera_ = foremost;
  }
  if (!foremost) return;

  blendElapsed_ += seconds;
  view_ = {foremost->transform().position(), foremost->transform().rotation()};
  // The target view is read afresh in each call, so the blend follows a moving camera. After 0.5
  // of 2 seconds, t is 0.25.
  if (blendElapsed_ < defaultBlendTime) {
    const float t = blendElapsed_ / defaultBlendTime;
    view_ = {Lerp(blendFrom_.position, view_.position, t), Slerp(blendFrom_.rotation, view_.rotation, t)};
  }
  // The shake goes only into the transform, so it neither accumulates nor enters the next blend.
  transform().SetPosition(view_.position + view_.rotation * m_CameraShakePosition);
  transform().SetEulerAngles(ToEuler(view_.rotation) + m_CameraShakeRotation);
}

// The tangent at a waypoint follows the line between its neighbours.
Vec3 SmoothPath::PositionAt(float fraction) const {
  constexpr int kPiecesPerSegment = 20;
  if (waypoints.empty()) return transform().position();
  const auto point = [this](int32_t index) {
    return transform().TransformPoint(waypoints[std::clamp(index, 0, Count(waypoints) - 1)].position);
  };
  Polyline line(point(0));
  for (int32_t i = 0; i + 1 < Count(waypoints); ++i) {
    // Control points lie a sixth of the neighbours' distance from each waypoint. For waypoints at
    // x = 0, 6 and 12, the first segment has controls at 1 and 4; clamping the index makes an end
    // waypoint its own neighbour.
    line.AppendBezier(point(i) + (point(i + 1) - point(i - 1)) / 6.0f, point(i + 1) - (point(i + 2) - point(i)) / 6.0f,
                      point(i + 1), kPiecesPerSegment);
  }
  return line.PointAt(fraction);
}

}  // namespace Brask::Engine
