/*
 * Turns world points and transforms into distances, headings, yaws, random places and ground
 * heights. GetVectorAngleInDegree reads a yaw as atan2(x, z) and GetPositionByAngleAndRadius
 * undoes it with sine on x and cosine on z, so the two must change together. No state is kept
 * here, but the random functions advance the engine's shared generator, and the ground functions
 * ask physics and the active terrain, so their results depend on the scene.
 */
#include "tools/world/utils/position_tools.h"

#include <cmath>

#include "platform/math/random_source.h"
#include "platform/physics/physics.h"
#include "tools/world/utils/math_tools.h"

namespace Brask::World::Utils::PositionTools {
namespace {

constexpr int32_t kNotGroundLayer = 2;

// An axis without extent takes no draw.
float DrawAlong(float size, bool centered) {
  const float max = centered ? size / 2 : size;
  return max > 0 ? Engine::Random().Range(centered ? -max : 0.0f, max) : 0;
}

std::optional<float> HeightBelow(const Vec3& point, Engine::LayerMask layers) {
  const auto hit = Engine::Physics().Raycast({point, Engine::kDown}, {.layers = layers, .ignoreTriggers = true});
  return hit ? std::optional(hit->point.y) : std::nullopt;
}

}  // namespace

float Distance(const Vec3& p1, const Vec3& p2) { return glm::length(p2 - p1); }
float GetOverGroundDistance(const Vec3& p1, const Vec3& p2) { return Distance(OnGround(p1), OnGround(p2)); }

float GetDistance(const Vec3& p1, const Vec3& p2, bool ignoreLevel) {
  return ignoreLevel ? GetOverGroundDistance(p1, p2) : Distance(p1, p2);
}

float GetVerticalDistance(const Vec3& p1, const Vec3& p2) { return p1.y - p2.y; }

bool PositionReached(const Vec3& p1, const Vec3& p2, float distance, bool ignoreLevel) {
  return distance >= GetDistance(p1, p2, ignoreLevel);
}

bool PositionApproximately(const Vec3& p1, const Vec3& p2, bool ignoreLevel) {
  constexpr float kTolerance = 0.001f;
  const Vec3 excess = p1 - p2;
  return excess.x <= kTolerance && excess.z <= kTolerance && (ignoreLevel || excess.y <= kTolerance);
}

Vec3 Heading(const Vec3& origin, const Vec3& target) { return target - origin; }
Vec3 OverGroundHeading(const Vec3& origin, const Vec3& target) { return OnGround(target - origin); }

// A zero heading stays zero instead of being divided into NaN, and Speed then reads it as standing
// still.
Vec3 Direction(const Vec3& heading) {
  const float length = glm::length(heading);
  return length > 0 ? heading / length : Vec3{};
}

float Speed(const Vec3& direction) { return Engine::Clamp01(glm::length(direction)); }

SpeedDirection ComputeSpeedDirection(const Engine::Transform& root, const Vec3& target) {
  constexpr float kStandstill = 0.01f;
  // Normalizing first makes the speed about 1 at any distance, and 0 for a target straight above,
  // below or at the root. The angle is then left at 0, since a zero vector points nowhere.
  const Vec3 direction = Direction(OverGroundHeading(root.position(), target));
  const float speed = Speed(direction);
  return {speed, speed > kStandstill ? DirectionAngle(root.forward(), direction) : 0};
}

float DirectionAngle(const Vec3& forward, const Vec3& direction) {
  return MathTools::SignedVectorAngle(forward, direction) / 180;
}

float GetDirectionAngleByPosition(const Engine::Transform& transform, const Vec3& target) {
  return DirectionAngle(transform.forward(), Direction(OverGroundHeading(transform.position(), target)));
}

float DirectionAngle(const Vec3& forward, const Vec3& up, const Vec3& heading) {
  // With unit axes this is the heading's part along the right-hand side: forward (0, 0, 1), up (0,
  // 1, 0) and heading (3, 0, 4) give 3. The part along forward drops out of the cross product.
  return glm::dot(glm::cross(forward, heading), up);
}

float DirectionAngleExt(const Vec3& forward, const Vec3& up, const Vec3& heading) {
  const float reach = DirectionAngle(forward, up, heading);
  return std::abs(reach) > 1 ? std::copysign(1.0f, reach) : 0;
}

float LevelDeviation(const Engine::Transform& transform, const Vec3& position) {
  return GetVerticalDistance(transform.position(), position);
}

float CourseDeviation(const Quat& origin, const Quat& target) {
  return std::abs(MathTools::SignedAngle(Engine::ToEuler(MathTools::SubtractRotation(target, origin)).y));
}

float CourseDeviation(const Engine::Transform& transform, const Vec3& position) {
  const Vec3 forward = transform.forward();
  // Forward cancels itself in the cross product. For a position level with the transform, what
  // remains is minus the sine of the angle to it, so straight ahead and straight behind both give
  // 0.
  return DirectionAngle(forward, transform.up(), forward - Engine::Normalized(position - transform.position()));
}

float GetVectorAngleInDegree(const Vec3& v) { return MathTools::RadianToDegree(std::atan2(v.x, v.z)); }
float GetNormalizedVectorAngle(const Vec3& v) { return MathTools::NormalizeAngle(GetVectorAngleInDegree(v)); }

float GetSignedDirectionAngle(OptionalTransform transform, const Vec3& position) {
  if (!transform) return 0;
  const float yaw = GetNormalizedVectorAngle(position - transform->position());
  // A position at yaw 10 and a transform turned to 350 give -340, which wraps to 20. Pitch and
  // roll play no part here, unlike in GetPositionAngle.
  return MathTools::SignedAngle(MathTools::NormalizeAngle(yaw - transform->eulerAngles().y));
}

float GetPositionAngle(OptionalTransform transform, const Vec3& position) {
  return GetNormalizedVectorAngle(FixInverseTransformPoint(transform, position));
}

Vec3 GetPositionByAngleAndRadius(const Vec3& origin, float yaw, float radius) {
  const float radians = MathTools::DegreeToRadian(yaw);
  return origin + Vec3(std::sin(radians), 0, std::cos(radians)) * radius;
}

Vec3 GetPositionByDirectionAndRadius(const Vec3& origin, const Vec3& direction, float radius) {
  return GetPositionByAngleAndRadius(origin, GetVectorAngleInDegree(direction), radius) + Vec3(0, direction.y, 0);
}

Vec3 GetDirectionPosition(OptionalTransform transform, float angle, float distance) {
  if (!transform) return {};
  const float yaw = transform->eulerAngles().y + angle;
  return GetPositionByAngleAndRadius(transform->position(), yaw > 360 ? yaw - 360 : yaw, distance);
}

Vec3 GetClampedPosition(const Vec3& start, const Vec3& end, float level, float stepAngle) {
  const float radius = Distance(start, end);
  // Measured from +x, and a growing yaw turns +x toward -z, which is why z is subtracted below. A
  // yaw of 50 with a step of 45 is 1.11 steps, rounded to 1 and so to 45. The step must not be 0.
  const float yawFromRight = Engine::ToEuler(Engine::FromToRotation(Engine::kRight, end - start)).y;
  const float snapped = MathTools::DegreeToRadian(std::nearbyint(yawFromRight / stepAngle) * stepAngle);
  return {start.x + radius * std::cos(snapped), level, start.z - radius * std::sin(snapped)};
}

Vec3 FixInverseTransformPoint(OptionalTransform transform, const Vec3& point) {
  // InverseTransformPoint divides by the scale, so multiplying restores the length: under a scale
  // of 2, a point 6 units away reads 3 and then 6.
  return transform ? transform->InverseTransformPoint(point) * transform->worldScale() : point;
}

Vec3 FixTransformPoint(OptionalTransform transform, const Vec3& point) {
  // Dividing first cancels the scale that TransformPoint applies, so no axis of the scale may be
  // 0.
  return transform ? transform->TransformPoint(point / transform->worldScale()) : point;
}

Vec3 RotatePointAroundPivot(const Vec3& pivot, const Vec3& point, const Vec3& angles) {
  // Only the offset from the pivot turns: a yaw of 90 about (1, 0, 0) takes (1, 0, 1) to (2, 0,
  // 0).
  return Engine::FromEuler(angles) * (point - pivot) + pivot;
}

Vec3 RotatePointAroundPivot(const Vec3& pivot, const Vec3& point, float yaw) {
  return RotatePointAroundPivot(pivot, point, Vec3(0, yaw, 0));
}

std::span<Vec3> RotatePointAroundPivot(const Vec3& pivot, std::span<Vec3> points, float yaw) {
  for (Vec3& point : points) point = RotatePointAroundPivot(pivot, point, yaw);
  return points;
}

Vec3 GetRandomCirclePosition(const Vec3& origin, float radius) {
  const Vec2 offset = Engine::Random().InsideUnitDisc() * radius;
  return origin + Vec3(offset.x, 0, offset.y);
}

Vec3 GetRandomCirclePosition(const Vec3& origin, float minRadius, float maxRadius) {
  const float radius = Engine::Random().Range(minRadius, maxRadius);
  const int32_t yaw = Engine::Random().Range(0, 360);
  return GetPositionByAngleAndRadius(origin, static_cast<float>(yaw), radius);
}

Vec3 GetRandomRectPosition(const Vec3& origin, const Vec3& size, bool centered) {
  if (Engine::NearlyEqual(size, Vec3{})) return origin;
  // The draws go x, z, y; another order would give other places from the same generator state.
  const float x = DrawAlong(size.x, centered);
  const float z = DrawAlong(size.z, centered);
  const float y = DrawAlong(size.y, centered);
  return origin + Vec3(x, y, z);
}

Vec3 GetRandomRectPosition(const Vec3& origin, float x, float z, bool centered) {
  return GetRandomRectPosition(origin, Vec3(x, 0, z), centered);
}

Vec3 GetRandomRectPosition(float x, float z, bool centered) { return GetRandomRectPosition(Vec3{}, x, z, centered); }

Vec3 GetRandomRectPosition(OptionalTransform transform, const Vec3& size) {
  return FixTransformPoint(transform, GetRandomRectPosition(Vec3{}, size, /*centered=*/true));
}

Vec3 GetRandomPosition(const Vec3& position, float radius) {
  // Returns before any draw or ground lookup, so the height stays as given.
  if (radius == 0) return position;
  const Vec3 drawn = GetRandomCirclePosition(position, radius);
  return {drawn.x, GetGroundLevel(position), drawn.z};
}

float GetGroundLevel(const Vec3& position, float minOffset, float maxOffset, float baseOffset) {
  const Engine::LayerMask ground{~(1 << kNotGroundLayer)};
  return GetGroundLevel(position, GroundCheckType::RAYCAST, ground, minOffset, maxOffset, baseOffset);
}

float GetGroundLevel(const Vec3& position, GroundCheckType check, Engine::LayerMask layers, float minOffset,
                     float maxOffset, float baseOffset) {
  if (check == GroundCheckType::NONE) return position.y;
  if (check == GroundCheckType::RAYCAST) {
    // The near ray goes first so that a point under a roof finds the floor below it, where a ray
    // from far above would hit the roof. The far one serves a point that lies below the ground.
    for (const float offset : {minOffset, maxOffset}) {
      const Vec3 from(position.x, position.y + offset - baseOffset, position.z);
      if (const auto height = HeightBelow(from, layers)) return *height;
    }
  }
  // Reached when both rays miss, and directly for SAMPLEHEIGHT, CUSTOM and ZERO. The sampled
  // height is relative to the terrain, so the terrain's own height is added.
  const auto terrain = Engine::Terrain::Active();
  return terrain ? terrain->SampleHeight(position) + terrain->transform().position().y : position.y;
}

}  // namespace Brask::World::Utils::PositionTools
