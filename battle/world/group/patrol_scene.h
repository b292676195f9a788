// Patrol routes as a scene holds them. A battle has no scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/world/grid/float_geometry.h"
#include "battle/world/group/patrol.h"

namespace Brask {

class PatrolPoint;

// The scene object that carries one of the components below, as the platform provides it.
class IPatrolSceneObject {
 public:
  virtual ~IPatrolSceneObject() = default;

  virtual std::string name() const = 0;
  virtual glm::vec3 position() const = 0;
  virtual std::vector<const PatrolPoint*> PatrolPointsInChildren() const = 0;
};

// Draws into the editor's scene view. Colours are red, green, blue and alpha, from 0 to 1.
class IPatrolPainter {
 public:
  virtual ~IPatrolPainter() = default;

  virtual void DrawLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) = 0;
  virtual void DrawSphere(const glm::vec3& center, float radius, const glm::vec4& color) = 0;
};

// A route kept as a list of points on one scene object.
class PatrolPointsSceneComponent {
 public:
  explicit PatrolPointsSceneComponent(const IPatrolSceneObject& object) : _object(object) {}

  std::vector<glm::vec3> worldPoints() const;
  Shared<PatrolPathData> GetPatrolPath() const;
  void DrawSelected(IPatrolPainter& painter) const;

  glm::vec4 pointColor{0.0f, 150.0f / 255.0f, 150.0f / 255.0f, 1.0f};
  glm::vec4 textColor{1.0f};
  bool relativeToTransform = false;
  std::vector<glm::vec3> points;

 private:
  const IPatrolSceneObject& _object;
};

// One point of a PatrolRoute.
class PatrolPoint {
 public:
  explicit PatrolPoint(const IPatrolSceneObject& object) : _object(object) {}

  std::string name() const { return _object.name(); }
  Fixed64Vector3 position() const;
  void DrawSelected(IPatrolPainter& painter) const;

  int32_t orderIndex = 0;
  bool useTransformPosition = true;
  Fixed64Vector3 location;

 private:
  const IPatrolSceneObject& _object;
};

// A route made of the points on a scene object's children.
class PatrolRoute {
 public:
  explicit PatrolRoute(const IPatrolSceneObject& object) : _object(object) {}

  // Collects the points, by `orderIndex` and then by name.
  void Start();
  const std::vector<const PatrolPoint*>& patrolPoints() const { return _patrolPoints; }

  bool drawGizmosAlways = false;
  glm::vec4 gizmoColor{0.0f, 150.0f / 255.0f, 211.0f / 255.0f, 1.0f};

 private:
  const IPatrolSceneObject& _object;
  std::vector<const PatrolPoint*> _patrolPoints;
};

}  // namespace Brask
