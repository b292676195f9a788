/*
 * Ties the patrol classes to scene objects and draws them while they are selected. Each component
 * passes the adapter held in PatrolCarrier to its patrol base, which sees the scene object through
 * it. Drawing goes from OnPhase through a FramePainter into the frame.
 */
#include "battle/world/scene/patrol_components.h"

#include "battle/world/scene/engine_scene.h"
#include "platform/render/frame_record.h"
#include "platform/scene/scene_object.h"

namespace Brask {

using namespace Engine;

namespace {

class FramePainter final : public IPatrolPainter {
 public:
  void DrawLine(const Vec3& from, const Vec3& to, const Vec4& color) override {
    Frame().DrawLine(from, to, ToColor(color));
  }
  void DrawSphere(const Vec3& center, float radius, const Vec4& color) override {
    Frame().DrawSphere(center, radius, ToColor(color));
  }
};

}  // namespace

bool PatrolCarrier::DrawsSelectedIn(Phase phase) const {
  return phase == Phase::Overlay && SceneView::Current().IsSelected(object());
}

Vec3 PatrolCarrier::Adapter::position() const { return owner_.transform().position(); }

// The pointers do not own the points and hold only while those components exist.
std::vector<const PatrolPoint*> PatrolCarrier::Adapter::PatrolPointsInChildren() const {
  std::vector<const PatrolPoint*> points;
  for (const auto point : owner_.object().GetComponentsInChildren<PatrolPoint>()) points.push_back(point.get());
  return points;
}

// The patrol base is built from this object's own adapter and not copied, since a copy would take
// over the other's. Its fields are therefore copied by hand, and a new one must be added here.
ScenePatrolPoints::ScenePatrolPoints(const ScenePatrolPoints& other)
    : PatrolCarrier(other), PatrolPointsSceneComponent(patrolObject()) {
  pointColor = other.pointColor;
  textColor = other.textColor;
  relativeToTransform = other.relativeToTransform;
  points = other.points;
}

void ScenePatrolPoints::OnPhase(Phase phase) {
  FramePainter painter;
  if (DrawsSelectedIn(phase)) DrawSelected(painter);
}

ScenePatrolPoint::ScenePatrolPoint(const ScenePatrolPoint& other) : PatrolCarrier(other), PatrolPoint(patrolObject()) {
  orderIndex = other.orderIndex;
  useTransformPosition = other.useTransformPosition;
  location = other.location;
}

void ScenePatrolPoint::OnPhase(Phase phase) {
  FramePainter painter;
  if (DrawsSelectedIn(phase)) DrawSelected(painter);
}

// Only the settings are carried over. The copy collects its points when it starts itself.
ScenePatrolRoute::ScenePatrolRoute(const ScenePatrolRoute& other) : PatrolCarrier(other), PatrolRoute(patrolObject()) {
  drawGizmosAlways = other.drawGizmosAlways;
  gizmoColor = other.gizmoColor;
}

}  // namespace Brask
