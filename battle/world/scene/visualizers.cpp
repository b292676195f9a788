#include "battle/world/scene/visualizers.h"

#include "battle/world/grid/cell.h"
#include "battle/world/group/steering_unit_group.h"
#include "battle/world/group/vector_field.h"
#include "battle/world/scene/engine_scene.h"
#include "platform/math/fixed_conversions.h"
#include "platform/render/frame_record.h"
#include "platform/scene/scene_object.h"

namespace Brask {

using namespace Engine;
using MathViewUtils::ToVector3;

namespace {

constexpr float kMarkerRadius = 0.2f;
constexpr float kWaypointRadius = 0.3f;

Vec3 AboveGround(const Fixed64Vector3& point) { return ToVector3(point) + kUp * 0.2f; }

void DrawFieldCell(const GridMap&, const Cell& cell, const VectorFieldCell& field) {
  constexpr float kRadius = 0.25f;
  const Vec3 position = ToVector3(*cell.position) + kUp * 0.01f;
  Frame().DrawSphere(position, kRadius, kWhite);
  Frame().DrawLine(position, position + ToVector3(field.direction.normalized()), kWhite);
}

}  // namespace

void Visualizer::OnPhase(Phase phase) {
  if (phase == Phase::Overlay && (drawAlways || SceneView::Current().IsSelected(object()))) DrawVisualization();
}

void PathVisualizer::DrawVisualization() {
  if (!_unit) return;
  DrawGroupRoute();
  if (_unit->isMovable) DrawOwnRoute();
}

void PathVisualizer::DrawGroupRoute() const {
  const auto group = DefaultSteeringTransientUnitGroup::Of(*_unit);
  if (!group || group->modelUnit().get() != _unit.get()) return;
  const Shared<FunnelVectorField> field = group->vectorField();
  if (!field || !field->currentPath() || field->currentPath()->count() == 0) return;

  if (drawVectorField) field->DebugRender(DrawFieldCell);
  DrawRoute(AboveGround(*_unit->position()), *field->currentPath());
}

void PathVisualizer::DrawOwnRoute() const {
  Vec3 from = AboveGround(*_unit->position());
  if (const Fixed64Vector3 next = _unit->nextNodePosition(); next != Fixed64Vector3::InvalidValue) {
    Frame().DrawLine(from, AboveGround(next), routeColor);
    from = AboveGround(next);
  }
  if (const Shared<Path> path = _unit->currentPath()) DrawRoute(from, *path);

  for (const Vec3Ref& waypoint : _unit->currentWaypoints()) {
    const Vec3 foot = ToVector3(*waypoint);
    Frame().DrawLine(foot, foot + kUp, waypointColor);
    Frame().DrawSphere(foot + kUp, kWaypointRadius, waypointColor);
  }
}

void PathVisualizer::DrawRoute(Vec3 from, const Path& path) const {
  for (int32_t i = 0; i < path.count(); ++i) {
    const Vec3 point = AboveGround(*path.PeekFront(i).position);
    Frame().DrawLine(from, point, routeColor);
    if (showSegmentMarkers) Frame().DrawSphere(point, kMarkerRadius, routeColor);
    from = point;
  }
}

void UnitVisualizer::DrawVisualization() {
  const auto unit = object().GetComponent<IUnitProperties>();
  if (unit) Frame().DrawSphere(transform().position(), MathViewUtils::ToFloat(unit->radius()), radiusColor, true);
}

}  // namespace Brask
