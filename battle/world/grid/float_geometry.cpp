/*
 * Answers small geometry questions in floats about boxes, lines and spheres. The line tests build
 * on each other: a crossing is found for the endless lines, then checked against the x range of
 * both segments. They ignore height, while the box intersection and the sphere test use all three
 * axes.
 */
#include "battle/world/grid/float_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Brask {
namespace EngineExtensions {

glm::vec3 AdjustAxis(glm::vec3 target, float value, Axis targetAxis) {
  return AdjustAxis(target, glm::vec3(value), targetAxis);
}

glm::vec3 AdjustAxis(glm::vec3 target, const glm::vec3& source, Axis targetAxis) {
  if (targetAxis == Axis::X) target.x = source.x;
  if (targetAxis == Axis::Y) target.y = source.y;
  if (targetAxis == Axis::Z) target.z = source.z;
  return target;
}

}  // namespace EngineExtensions

namespace SharedSceneExtensions {

bool Overlaps(const SceneBox& a, const SceneBox& b) {
  // Since y is not compared, boxes at different heights can overlap here and still have an
  // Intersection that is inverted in y.
  return b.max.x > a.min.x && b.min.x < a.max.x && b.max.z > a.min.z && b.min.z < a.max.z;
}

SceneBox Intersection(const SceneBox& a, const SceneBox& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

}  // namespace SharedSceneExtensions

namespace Geometry {

std::optional<glm::vec3> LineIntersection(const glm::vec3& line1p1, const glm::vec3& line1p2, const glm::vec3& line2p1,
                                          const glm::vec3& line2p2) {
  const float slope1 = (line1p1.z - line1p2.z) / (line1p1.x - line1p2.x);
  const float slope2 = (line2p1.z - line2p2.z) / (line2p1.x - line2p2.x);
  // Two lines along z are parallel whichever way each one runs.
  if (slope1 == slope2 || (std::isinf(slope1) && std::isinf(slope2))) return std::nullopt;

  const float offset1 = line1p1.z - line1p1.x * slope1;
  const float offset2 = line2p1.z - line2p1.x * slope2;
  // Equates the two lines, z = offset + slope * x. For (0, 0)-(2, 2) and (0, 2)-(2, 0) the slopes
  // are 1 and -1 and the offsets 0 and 2, so x = -2 / -2 = 1 and z = 1.
  const float x = (offset1 - offset2) / (slope2 - slope1);
  return glm::vec3(x, 0.0f, offset1 + slope1 * x);
}

bool IsPointBetweenPointsX(const glm::vec3& point, const glm::vec3& p1, const glm::vec3& p2) {
  return point.x >= std::min(p1.x, p2.x) && point.x <= std::max(p1.x, p2.x);
}

bool DoLinesIntersect(const glm::vec3& line1p1, const glm::vec3& line1p2, const glm::vec3& line2p1,
                      const glm::vec3& line2p2) {
  std::optional<glm::vec3> point;
  return DoLinesIntersect(line1p1, line1p2, line2p1, line2p2, point);
}

bool DoLinesIntersect(const glm::vec3& line1p1, const glm::vec3& line1p2, const glm::vec3& line2p1,
                      const glm::vec3& line2p2, std::optional<glm::vec3>& point) {
  // Stored before the range checks, so a caller can get a point along with a false result.
  // Checking x is enough, as the point already lies on both lines.
  point = LineIntersection(line1p1, line1p2, line2p1, line2p2);
  return point && IsPointBetweenPointsX(*point, line1p1, line1p2) && IsPointBetweenPointsX(*point, line2p1, line2p2);
}

bool DoesLineIntersectSphere(const glm::vec3& linep1, const glm::vec3& linep2, const glm::vec3& sphereCenter,
                             float sphereRadius) {
  // Normalizing a zero vector would divide by zero; a zero direction turns the test into whether
  // the single point lies in the sphere.
  const glm::vec3 direction = linep1 == linep2 ? glm::vec3(0.0f) : glm::normalize(linep2 - linep1);
  const glm::vec3 offset = linep1 - sphereCenter;
  const float along = glm::dot(direction, offset);
  // Radius squared minus the squared distance from centre to line; touching counts. With radius 5,
  // offset (-4, 0, 3) and direction (1, 0, 0) it is 25 + (16 - 25) = 16, a hit.
  return sphereRadius * sphereRadius + (along * along - glm::dot(offset, offset)) >= 0.0f;
}

}  // namespace Geometry
}  // namespace Brask
