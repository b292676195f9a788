// Distances, headings, random places and ground heights. Angles are degrees, and a yaw turns +z toward +x.
#pragma once

#include <span>

#include "platform/scene/layers.h"
#include "platform/scene/transform.h"
#include "tools/world/vectors.h"

namespace Brask::World::Utils {

enum class GroundCheckType { NONE = 0, RAYCAST = 1, SAMPLEHEIGHT = 2, CUSTOM = 3, ZERO = 4 };

namespace PositionTools {

using OptionalTransform = Ptr<const Engine::Transform>;

float Distance(const Vec3& p1, const Vec3& p2);
float GetOverGroundDistance(const Vec3& p1, const Vec3& p2);
float GetDistance(const Vec3& p1, const Vec3& p2, bool ignoreLevel);
float GetVerticalDistance(const Vec3& p1, const Vec3& p2);
bool PositionReached(const Vec3& p1, const Vec3& p2, float distance, bool ignoreLevel = false);
// One-sided: true however far p1 lies below p2 on an axis.
bool PositionApproximately(const Vec3& p1, const Vec3& p2, bool ignoreLevel = false);

Vec3 Heading(const Vec3& origin, const Vec3& target);
Vec3 OverGroundHeading(const Vec3& origin, const Vec3& target);
Vec3 Direction(const Vec3& heading);
float Speed(const Vec3& direction);

struct SpeedDirection {
  float speed = 0;
  float direction = 0;  // In half turns.
};
SpeedDirection ComputeSpeedDirection(const Engine::Transform& root, const Vec3& target);

// In half turns, from -1 to 1.
float DirectionAngle(const Vec3& forward, const Vec3& direction);
float GetDirectionAngleByPosition(const Engine::Transform& transform, const Vec3& target);
// How far the heading reaches to the right.
float DirectionAngle(const Vec3& forward, const Vec3& up, const Vec3& heading);
// 1 or -1 when that is more than one unit, otherwise 0.
float DirectionAngleExt(const Vec3& forward, const Vec3& up, const Vec3& heading);
// How far the transform is above the position.
float LevelDeviation(const Engine::Transform& transform, const Vec3& position);
float CourseDeviation(const Quat& origin, const Quat& target);
// From -1, for a position to the right, to 1.
float CourseDeviation(const Engine::Transform& transform, const Vec3& position);

// The yaw of a vector, in (-180, 180] and in [0, 360].
float GetVectorAngleInDegree(const Vec3& v);
float GetNormalizedVectorAngle(const Vec3& v);
// The yaw of a position as the transform sees it, in the same two ranges.
float GetSignedDirectionAngle(OptionalTransform transform, const Vec3& position);
float GetPositionAngle(OptionalTransform transform, const Vec3& position);

Vec3 GetPositionByAngleAndRadius(const Vec3& origin, float yaw, float radius);
// The direction's height is added as it is.
Vec3 GetPositionByDirectionAndRadius(const Vec3& origin, const Vec3& direction, float radius);
Vec3 GetDirectionPosition(OptionalTransform transform, float angle, float distance);
// The end, turned about the start to the nearest multiple of the step and put at that level.
Vec3 GetClampedPosition(const Vec3& start, const Vec3& end, float level, float stepAngle = 45);

// Between world points and offsets along the transform's axes, which its scale does not stretch.
Vec3 FixInverseTransformPoint(OptionalTransform transform, const Vec3& point);
Vec3 FixTransformPoint(OptionalTransform transform, const Vec3& point);
// Other names of the same two; a direction too is moved like a point.
inline constexpr auto& FixInverseTransformDirection = FixInverseTransformPoint;
inline constexpr auto& FixTransformDirection = FixTransformPoint;
inline constexpr auto& GetRelativePosition = FixInverseTransformPoint;
inline constexpr auto& GetWorldPosition = FixTransformPoint;

Vec3 RotatePointAroundPivot(const Vec3& pivot, const Vec3& point, const Vec3& angles);
Vec3 RotatePointAroundPivot(const Vec3& pivot, const Vec3& point, float yaw);
// In place.
std::span<Vec3> RotatePointAroundPivot(const Vec3& pivot, std::span<Vec3> points, float yaw);

// All of these draw from the engine's shared generator.
Vec3 GetRandomCirclePosition(const Vec3& origin, float radius);
Vec3 GetRandomCirclePosition(const Vec3& origin, float minRadius, float maxRadius);
Vec3 GetRandomRectPosition(const Vec3& origin, const Vec3& size, bool centered = false);
Vec3 GetRandomRectPosition(const Vec3& origin, float x = 10, float z = 10, bool centered = false);
Vec3 GetRandomRectPosition(float x = 10, float z = 10, bool centered = false);
Vec3 GetRandomRectPosition(OptionalTransform transform, const Vec3& size);
// At the height of the ground under the given position, not under the drawn one.
Vec3 GetRandomPosition(const Vec3& position, float radius);

// The first of: what a ray from just above hits, what one from far above hits, the terrain, the position itself.
float GetGroundLevel(const Vec3& position, float minOffset = 0.5f, float maxOffset = 1000, float baseOffset = 0);
// Only RAYCAST casts the rays, and NONE does not look at the terrain either.
float GetGroundLevel(const Vec3& position, GroundCheckType check, Engine::LayerMask layers, float minOffset = 0.5f,
                     float maxOffset = 1000, float baseOffset = 0);

}  // namespace PositionTools
}  // namespace Brask::World::Utils
