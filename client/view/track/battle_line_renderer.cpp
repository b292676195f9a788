/*
 * Draws a line between two world points through a LineRenderer, straight or as an arc, and
 * animates its material. An arc goes through the SmoothPath: DrawParabola sets its three
 * waypoints, then samples it into the renderer's points. The flow is a routine that rewrites one
 * component of a shader vector each frame, and starting or stopping it first ends the routine that
 * runs.
 */
#include "client/view/track/battle_line_renderer.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"

namespace Brask {
namespace {

using namespace Engine;

constexpr size_t kWaypointCount = 3;

// The middle of the line, raised along the line's own up axis.
Vec3 PeakOf(const Vec3& start, const Vec3& end, float height) {
  constexpr float kShortLine = 4;
  constexpr float kLeastShare = 0.1f;
  constexpr float kLevel = 90;
  const Vec3 line = end - start;
  const float length = glm::length(line);
  // With a height of 2, a line of length 2 gets max(0.2, 1) = 1, and one of length 0.2 keeps the
  // least share, 0.2.
  if (length < kShortLine) height = std::max(height * kLeastShare, length * height / kShortLine);
  // A level or rising line is 90 degrees or more from down and keeps the full height; one falling
  // at 45 degrees gets half, and a vertical drop none.
  const float share = std::min(1.0f, Angle(line, kDown) / kLevel);
  return start + LookRotation(line) * Vec3(0, height * share, length / 2);
}

}  // namespace

void BattleLineRenderer::OnCreate() {
  mLineRenderer = object().GetComponent<LineRenderer>();
  mSmoothPath = object().GetComponent<SmoothPath>();
  // DrawParabola writes waypoints 0 to 2, so there must be three. Without a path, straight lines
  // still work.
  if (mSmoothPath && mSmoothPath->waypoints.size() != kWaypointCount) mSmoothPath->waypoints.assign(kWaypointCount, {});
}

void BattleLineRenderer::DrawLine(const Vec3& startPoint, const Vec3& endPoint) {
  SetLineEnable(true);
  mLineRenderer->points = {startPoint, endPoint};
}

void BattleLineRenderer::DrawParabola(const Vec3& startPoint, const Vec3& endPoint, float height) {
  // A line without length has no direction for PeakOf to rotate along.
  if (NearlyEqual(startPoint, endPoint)) return;
  int32_t index = 0;
  for (const Vec3& point : {startPoint, PeakOf(startPoint, endPoint, height), endPoint}) {
    // The waypoints are relative to this object, the arguments are not.
    At(mSmoothPath->waypoints, index++).position = transform().InverseTransformPoint(point);
  }
  SetLineEnable(true);
  mLineRenderer->points.clear();
  // Both ends are included, so 10 pieces take 11 points.
  for (int32_t i = 0; i <= parabolaStep; ++i) {
    mLineRenderer->points.push_back(mSmoothPath->PositionAt(static_cast<float>(i) / static_cast<float>(parabolaStep)));
  }
}

void BattleLineRenderer::SetColor(const Color& color) { mLineRenderer->startColor = mLineRenderer->endColor = color; }

void BattleLineRenderer::SetFlowAnimation(float waitTime) {
  // Two flows at once would both write the same vector.
  StopAllRoutines();
  StartRoutine(FlowAnimationCo(waitTime));
}

void BattleLineRenderer::StopFlowAnimation(float z) {
  StopAllRoutines();
  mLineRenderer->OwnMaterial()->SetVector(uvShaderName, {0.1f, 1, z, 0});
}

Routine BattleLineRenderer::FlowAnimationCo(float waitTime) {
  const Handle<Material> material = mLineRenderer->OwnMaterial();
  Vec4 uv = material->GetVector(uvShaderName);
  float counter = flowTime;
  uv.z = counter;  // During the wait it is the counter itself, not a fraction.
  material->SetVector(uvShaderName, uv);
  co_await Seconds(waitTime);

  while (activeAndEnabled() && material && mLineRenderer && mLineRenderer->sharedMaterial()) {
    // With the default times z falls from 1 to about 0.2, then jumps back to 1. Once the loop's
    // condition fails the routine is over, and SetFlowAnimation must start it again.
    uv.z = counter / flowTime;
    material->SetVector(uvShaderName, uv);
    co_await NextFrame();
    counter -= Time().deltaTime();
    if (counter < minValue) counter = flowTime;
  }
}

}  // namespace Brask
