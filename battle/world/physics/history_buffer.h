// Where a body is, and where it was some steps ago.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "battle/world/physics/physics_aabb.h"
#include "battle/world/physics/physics_math.h"
#include "battle/world/physics/physics_pool.h"

namespace Brask {

// A body's place at one step, with the transforms between its space and the world's.
struct HistoryRecord {
  Fixed64Vector2 WorldToBodyPoint(Fixed64Vector2 v) const { return PhysicsMath::WorldToBodyPoint(position, facing, v); }
  Fixed64Vector2 BodyToWorldPoint(Fixed64Vector2 v) const { return PhysicsMath::BodyToWorldPoint(position, facing, v); }
  Fixed64Vector2 WorldToBodyDirection(Fixed64Vector2 v) const { return PhysicsMath::WorldToBodyDirection(facing, v); }
  Fixed64Vector2 BodyToWorldDirection(Fixed64Vector2 v) const { return PhysicsMath::BodyToWorldDirection(facing, v); }

  PhysicsRayCast WorldToBodyRay(const PhysicsRayCast& ray) const {
    return {WorldToBodyPoint(ray.origin), WorldToBodyDirection(ray.direction), ray.distance};
  }
  Physics::Axis BodyToWorldAxis(const Physics::Axis& axis) const {
    const Fixed64Vector2 normal = BodyToWorldDirection(axis.normal);
    return {normal, PhysicsMath::Dot(normal, position) + axis.width};
  }

  PhysicsAABB aabb;
  Fixed64Vector2 position;
  Fixed64Vector2 facing;
};

// A ring of a body's latest states.
class HistoryBuffer {
 public:
  void Initialize(int32_t capacity);
  void Reset() { count = start = 0; }

  void Store(const HistoryRecord& value);
  // 0 is the newest record. Beyond the oldest it gives that one and false; an empty ring leaves value as it is.
  bool TryGet(int32_t numBehind, HistoryRecord& value) const;
  // In slot order, which is not time order once the ring has wrapped.
  std::span<const HistoryRecord> GetValues() const { return {data.data(), static_cast<size_t>(count)}; }
  int32_t Capacity() const { return Count(data); }

  Ptr<IPhysicsPool<HistoryBuffer>> Pool;

 private:
  void IncrementStart() { start = (start + 1) % Capacity(); }

  std::vector<HistoryRecord> data;
  int32_t count = 0;
  int32_t start = 0;  // The slot of the next record.
};

}  // namespace Brask
