// What a unit of the map can do, and when. These are authored data; the prototype evaluates none of them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/checked.h"
#include "core/record/fields.h"
#include "tools/world/vectors.h"

namespace Brask::World::Map {

enum class ConditionType : int32_t { Guard = 0, Round = 1, Area = 2, Event = 3, Link = 4 };

// When a unit seeks a target.
struct AbilityCondition {
  explicit AbilityCondition(ConditionType type) : type(type) {}
  virtual ~AbilityCondition() = default;

  ConditionType type;
  bool conditionFlag = true;  // The condition must be met.
};

// Within an alert range.
struct GuardCondition : AbilityCondition {
  GuardCondition() : AbilityCondition(ConditionType::Guard) {}

  int32_t radius = 1;
};

// At a key round.
struct RoundCondition : AbilityCondition {
  RoundCondition() : AbilityCondition(ConditionType::Round) {}

  int32_t round = 1;
};

// Inside a key area.
struct AeraCondition : AbilityCondition {
  AeraCondition() : AbilityCondition(ConditionType::Area) {}

  Vec3 center;
  int32_t radius = 1;
};

// When an event is activated.
struct EventCondition : AbilityCondition {
  EventCondition() : AbilityCondition(ConditionType::Event) {}

  int32_t eventId = 1;
};

// Together with the units of other events.
struct LinkGroupCondition : AbilityCondition {
  LinkGroupCondition() : AbilityCondition(ConditionType::Link) {}

  std::vector<int32_t> eventId;
};

enum class UnitAbilityType : int32_t {
  Patrol = 0,
  Sight = 1,
  PathPatrol = 2,
  OnceMove = 3,
  Chase = 4,
  Guard = 5,
  SeekTarget = 6,
};

// A map's text keeps the type alone, so a loaded map holds plain UnitAbility records.
struct UnitAbility {
  explicit UnitAbility(UnitAbilityType type = UnitAbilityType::Patrol) : type(type) {}
  virtual ~UnitAbility() = default;

  UnitAbilityType type;

  BRASK_FIELDS(type)
};

// Wanders, with waits in between.
struct UnitPatrol : UnitAbility {
  UnitPatrol() : UnitAbility(UnitAbilityType::Patrol) {}

  float idleMinDuration = 3;
  float idleMaxDuration = 3;
};

// A field of view.
struct UnitSight : UnitAbility {
  UnitSight() : UnitAbility(UnitAbilityType::Sight) {}

  float minRadius = 1;
  float maxRadius = 1;
  float angle = 60;
  float varyDelta = 0;  // The interval between changes of the view.
};

// Patrols along a path.
struct UnitPathPatrol : UnitAbility {
  UnitPathPatrol() : UnitAbility(UnitAbilityType::PathPatrol) {}

  std::vector<Vec3> pathNodes;
};

// Follows a path once.
struct UnitOnceMove : UnitAbility {
  UnitOnceMove() : UnitAbility(UnitAbilityType::OnceMove) {}

  std::vector<Vec3> pathNodes;
};

// Chases the unit of one event once another event is activated.
struct UnitChase : UnitAbility {
  UnitChase() : UnitAbility(UnitAbilityType::Chase) {}

  int32_t targetId = 0;
  int32_t conditionId = 0;
};

// Watches an alert radius.
struct UnitGuard : UnitAbility {
  UnitGuard() : UnitAbility(UnitAbilityType::Guard) {}

  int32_t radius = 1;
};

// Seeks an enemy under its conditions.
struct UnitSeekTarget : UnitAbility {
  UnitSeekTarget() : UnitAbility(UnitAbilityType::SeekTarget) {}

  std::vector<Shared<AbilityCondition>> conditions;
};

}  // namespace Brask::World::Map
