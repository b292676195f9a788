/*
 * Walks a character along the straight segments between points. Start lays the path out twice,
 * flattened from its first point for directions and lengths, and in world space for positions.
 * Each frame UpdateMotion works out a step, and FinalizeMotion makes it and changes segment once
 * the present one is covered. Every end of a run passes through Stop.
 */
#include "tools/world/player/spline_motion_control.h"

#include <utility>

#include "platform/render/frame_record.h"
#include "platform/system/clock.h"

namespace Brask::World::Player {
namespace {

constexpr float kFallSpeed = 6;
constexpr float kMarkerRadius = 0.075f;

}  // namespace

void SplineMotionControl::Initialize(Engine::Transform& newTransform, Ptr<Engine::Animator> newAnimator,
                                     Ptr<Engine::CharacterController> newController) {
  IMotionControl::Initialize(newTransform, newAnimator, newController);
  m_IsReached = true;
}

void SplineMotionControl::Start(const std::vector<Vec3>& points, std::vector<float> speedFactors, bool pointsAreGlobal,
                                FinishCallback onFinish) {
  Stop();
  if (points.empty()) return;
  // The callback of the path before may have started one of its own.
  m_Points.clear();
  m_GlobalPoints.clear();
  const Vec3 origin = transform->position();
  for (const Vec3& point : points) {
    m_Points.push_back(OnGround(point - points.front()));
    // For a character at (5, 1, 5), the shape (2, 0, 2), (2, 3, 6) gives (5, 1, 5) and (5, 1, 9).
    m_GlobalPoints.push_back(pointsAreGlobal ? point : origin + m_Points.back());
  }
  m_SpeedFactors = std::move(speedFactors);
  m_CurrentPoint = 0;
  transform->SetPosition(m_GlobalPoints.front());
  m_FinishCallback = std::move(onFinish);
  // A single point has no segment to walk, so Stop calls the new callback at once.
  if (points.size() < 2) return Stop();
  transform->SetForward(Engine::Normalized(Segment(0)));
  m_IsReached = false;
}

void SplineMotionControl::UpdateMotion(Vec2 /*input*/) {
  if (m_IsPause || m_IsReached) return;
  const float segmentSpeed = m_CurrentPoint < Count(m_SpeedFactors) ? speed * m_SpeedFactors[m_CurrentPoint] : speed;
  ShowSpeed(segmentSpeed);
  m_DeltaPosition = StepAhead(segmentSpeed);
}

void SplineMotionControl::FinalizeMotion() {
  if (m_IsPause || m_IsReached) return;
  Move({m_DeltaPosition.x, Engine::Time().deltaTime() * -kFallSpeed, m_DeltaPosition.z});

  const Vec3 segment = Segment(m_CurrentPoint);
  const Vec3 covered = OnGround(transform->position() - m_GlobalPoints[m_CurrentPoint]);
  // Measures progress along the segment only, so a character pushed aside still gets past its end:
  // for (0, 0, 4) the limit is 16, which z = 4.1 passes with 16.4.
  if (glm::dot(covered, segment) < Engine::SqrLength(segment)) return;
  ++m_CurrentPoint;
  // The last point starts no segment, so this must return before the next point is looked up.
  if (m_CurrentPoint + 1 == Count(m_Points)) return OnPathReachEnd();
  FaceOverGround(m_GlobalPoints[m_CurrentPoint + 1]);
}

void SplineMotionControl::Pause() {
  m_IsPause = true;
  ShowSpeed(0);
}

void SplineMotionControl::Stop() {
  m_DeltaPosition = {};
  m_Points.clear();
  m_GlobalPoints.clear();
  m_SpeedFactors.clear();
  m_IsPause = false;
  m_IsReached = true;
  ShowSpeed(0);
  // Taken out of the field first and called last: the callback may call Start, whose own Stop must
  // not call it again, and whose new path must not be cleared afterwards.
  if (const auto onFinish = std::exchange<FinishCallback>(m_FinishCallback, nullptr)) onFinish();
}

void SplineMotionControl::DrawPath() const {
  if (m_GlobalPoints.size() < 2) return;
  for (size_t i = 0; i < m_GlobalPoints.size(); ++i) {
    Engine::Frame().DrawSphere(m_GlobalPoints[i], kMarkerRadius, Engine::kMagenta);
    if (i > 0) Engine::Frame().DrawLine(m_GlobalPoints[i - 1], m_GlobalPoints[i], Engine::kMagenta);
  }
}

}  // namespace Brask::World::Player
