/*
 * Builds a cubic curve from the parent's space into world space and moves the object along it in
 * the late update. Enabling only raises a flag; the next late update builds the curve if there is
 * a target, then each one places the object and advances the timer. SetTargetPos rebuilds the
 * curve but leaves the timer alone, so the flight goes on at the same fraction of the new curve.
 */
#include "client/view/track/bezier.h"

#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"

namespace Brask {

using Engine::Vec3;

Vec3 Bezier::GetPointAtTime(float t) const {
  const float speed = speedCurve.Evaluate(t);
  // A speed of 2 at t = 0.3 gives 0.6, and at 0.75 it is clamped to 1. For the flight to end at
  // p3, the curve must be at least 1 at t = 1, or not above 0.
  const float u = Engine::Clamp01(speed > 0 ? speed * t : t);
  const float s = 1 - u;
  return p0 * (s * s * s) + p1 * (3 * u * s * s) + p2 * (3 * u * u * s) + p3 * (u * u * u);
}

void BezierController::SetTargetTrans(Engine::Transform& target) {
  targetTransform = target;
  targetPos = target.position();
}

void BezierController::SetTargetPos(const Vec3& position) {
  if (!hasCreateBezierBefore) return;
  targetPos = position;
  CreateBezierImpl(offset);
}

void BezierController::CreateBezier(const Vec3& endOffset) {
  timer = 0;
  CreateBezierImpl(endOffset);
  transform().SetLocalPosition(beginPos);
}

// The parent's scale moves the start, but must not bend the curve.
void BezierController::CreateBezierImpl(const Vec3& endOffset) {
  offset = endOffset;
  hasCreateBezierBefore = true;
  Engine::Transform& parent = *transform().parent();
  const Vec3 scale = parent.localScale();
  // The scale is set to 1 for the conversions below and must be restored after them.
  parent.SetLocalScale(Vec3(1));

  const Vec3 start = parent.TransformPoint(beginPos * scale.x);
  const Vec3 end = (bDrawGizmos && targetTransform ? targetTransform->position() : targetPos) + offset;
  const float distance = glm::distance(start, end);
  // With p1 = (0, 0.5, 0) and a distance of 10, the first control point lies 5 units from beginPos
  // along the parent's up axis.
  bezier = Bezier{start, parent.TransformPoint(beginPos + p1 * distance),
                  parent.TransformPoint(parent.InverseTransformPoint(end) + p2 * distance), end, speedCurve};
  parent.SetLocalScale(scale);
}

const BezierController::Trails& BezierController::MTrails() {
  if (!mTrails) {
    const auto found = object().GetComponentsInChildren<Engine::TrailRenderer>();
    mTrails.emplace(found.begin(), found.end());
  }
  return *mTrails;
}

void BezierController::OnEnable() {
  reInitialize = true;
  hasCreateBezierBefore = false;
}

void BezierController::OnLateUpdate() {
  // The flag is cleared even without a target, so one that is set later does not start a flight by
  // itself.
  if (std::exchange(reInitialize, false) && targetTransform) {
    CreateBezier(offset);
    for (const auto& trail : MTrails()) {
      // Otherwise the trail would streak from the old place to the start.
      if (trail) trail->Clear();
    }
  }
  if (!bezier) return;
  Fly();
  timer += Engine::Time().deltaTime();
}

void BezierController::Fly() {
  constexpr float kLeastStepToTurn = 0.01f;
  // This also keeps a totalTime of 0 from being a divisor: the object goes straight to the end.
  if (timer >= totalTime) return transform().SetPosition(bezier->GetPointAtTime(1));
  const Vec3 from = transform().position();
  const Vec3 to = bezier->GetPointAtTime(timer / totalTime);
  transform().SetPosition(to);
  // A tiny step gives no reliable direction, so the old facing stays.
  if (glm::distance(from, to) > kLeastStepToTurn) transform().SetForward(to - from);
}

}  // namespace Brask
