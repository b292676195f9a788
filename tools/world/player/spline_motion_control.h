// Movement along a path of points.
#pragma once

#include <vector>

#include "tools/world/player/motion_control.h"

namespace Brask::World::Player {

// However a run ends, its callback is called once.
class SplineMotionControl : public IMotionControl {
 public:
  // Points that are not global give only the shape, which starts where the character stands and keeps its height.
  // There may be a speed factor for each segment.
  void Start(const std::vector<Vec3>& points, std::vector<float> speedFactors = {}, bool pointsAreGlobal = false,
             FinishCallback onFinish = nullptr);
  void OnPathReachEnd() { Stop(); }
  void DrawPath() const;

  void Initialize(Engine::Transform& newTransform, Ptr<Engine::Animator> newAnimator,
                  Ptr<Engine::CharacterController> newController) override;
  void UpdateMotion(Vec2 input) override;
  void FinalizeMotion() override;
  void Stop() override;
  void Pause() override;
  void Resume() override { m_IsPause = false; }
  bool IsMoving() const override { return !m_IsReached; }

  float speed = 4;

 private:
  Vec3 Segment(int32_t index) const { return m_Points[index + 1] - m_Points[index]; }

  std::vector<Vec3> m_Points;  // From the first point, at height 0.
  std::vector<Vec3> m_GlobalPoints;
  std::vector<float> m_SpeedFactors;
  int32_t m_CurrentPoint = 0;  // Where the present segment starts.
  Vec3 m_DeltaPosition;
  bool m_IsPause = false;
  bool m_IsReached = true;
  Engine::Transient<FinishCallback> m_FinishCallback;
};

}  // namespace Brask::World::Player
