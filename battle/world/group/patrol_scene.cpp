/*
 * Turns points placed in a scene into route data in fixed-point numbers, and draws them through a
 * painter. One kind of route keeps its points in a list on one object; the other gathers them from
 * child objects and has none until Start has run.
 */
#include "battle/world/group/patrol_scene.h"

#include "core/containers/list_sort.h"

namespace Brask {
namespace {

Fixed64Vector3 ToFixed(const glm::vec3& v) {
  return {Fixed64::FromFloat(v.x), Fixed64::FromFloat(v.y), Fixed64::FromFloat(v.z)};
}

}  // namespace

std::vector<glm::vec3> PatrolPointsSceneComponent::worldPoints() const {
  std::vector<glm::vec3> world = points;
  // Only the object's position is added, not its rotation or scale: point (1, 0, 0) on an object
  // at (5, 0, 2) becomes (6, 0, 2). The stored points stay as they are.
  if (relativeToTransform) {
    for (glm::vec3& point : world) point += _object.position();
  }
  return world;
}

Shared<PatrolPathData> PatrolPointsSceneComponent::GetPatrolPath() const {
  const auto path = MakeShared<PatrolPathData>();
  for (const glm::vec3& point : worldPoints()) path->points.emplace_back(ToFixed(point));
  return path;
}

void PatrolPointsSceneComponent::DrawSelected(IPatrolPainter& painter) const {
  constexpr float kHeadRadius = 0.3f;
  for (const glm::vec3& point : worldPoints()) {
    const glm::vec3 head = point + glm::vec3(0.0f, 1.0f, 0.0f);
    painter.DrawLine(point, head, pointColor);
    painter.DrawSphere(head, kHeadRadius, pointColor);
  }
}

Fixed64Vector3 PatrolPoint::position() const { return useTransformPosition ? ToFixed(_object.position()) : location; }

void PatrolPoint::DrawSelected(IPatrolPainter& painter) const {
  constexpr float kRadius = 0.2f;
  const glm::vec4 yellow(1.0f, 1.0f, 0.0f, 1.0f);
  const Fixed64Vector3 center = position();
  painter.DrawSphere({center.x.AsFloat(), center.y.AsFloat(), center.z.AsFloat()}, kRadius, yellow);
}

void PatrolRoute::Start() {
  _patrolPoints = _object.PatrolPointsInChildren();
  // The order is fixed here, so a later change of orderIndex has no effect until Start runs again.
  ListSort(_patrolPoints, [](const PatrolPoint* a, const PatrolPoint* b) {
    return a->orderIndex != b->orderIndex ? Compare(a->orderIndex, b->orderIndex) : Compare(a->name(), b->name());
  });
}

}  // namespace Brask
