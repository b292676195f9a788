// Geometry in floats for the baker, the editor and debug views. Nothing here may feed a battle.
#pragma once

// As in the platform layer: a program that links both must see one kind of vector, whichever header comes first.
#define GLM_FORCE_CTOR_INIT
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "core/math/fixed64_vector3.h"

namespace Brask {

// An axis-aligned box of a scene.
struct SceneBox {
  glm::vec3 min{};
  glm::vec3 max{};
};

// A half-line of a scene, with a unit direction.
struct SceneRay {
  glm::vec3 origin{};
  glm::vec3 direction{};
};

namespace EngineExtensions {

// `target` with one component replaced.
glm::vec3 AdjustAxis(glm::vec3 target, float value, Axis targetAxis);
glm::vec3 AdjustAxis(glm::vec3 target, const glm::vec3& source, Axis targetAxis);

}  // namespace EngineExtensions

namespace SharedSceneExtensions {

// On the ground plane; boxes that only touch do not overlap.
bool Overlaps(const SceneBox& a, const SceneBox& b);
// Inside out when the boxes are apart.
SceneBox Intersection(const SceneBox& a, const SceneBox& b);

}  // namespace SharedSceneExtensions

// Lines on the ground plane. They are taken by their slopes, so one that runs along z meets nothing usefully.
namespace Geometry {

// Of the endless lines; none when they are parallel.
std::optional<glm::vec3> LineIntersection(const glm::vec3& line1p1, const glm::vec3& line1p2, const glm::vec3& line2p1,
                                          const glm::vec3& line2p2);
bool IsPointBetweenPointsX(const glm::vec3& point, const glm::vec3& p1, const glm::vec3& p2);
// Of the segments. The second form also gives the intersection of the endless lines.
bool DoLinesIntersect(const glm::vec3& line1p1, const glm::vec3& line1p2, const glm::vec3& line2p1,
                      const glm::vec3& line2p2);
bool DoLinesIntersect(const glm::vec3& line1p1, const glm::vec3& line1p2, const glm::vec3& line2p1,
                      const glm::vec3& line2p2, std::optional<glm::vec3>& point);
// Of the endless line, in space.
bool DoesLineIntersectSphere(const glm::vec3& linep1, const glm::vec3& linep2, const glm::vec3& sphereCenter,
                             float sphereRadius);

}  // namespace Geometry
}  // namespace Brask
