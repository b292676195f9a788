// The authoring tool's add buttons. Each adds a new record of the chosen type, unless its owner has one.
#pragma once

#include "tools/world/map/map_event.h"

namespace Brask::World::Map {

struct UnitAbilitySelector {
  MapUnit& owner;
  UnitAbilityType type = UnitAbilityType::Patrol;

  void Confirm() const;
};

struct AbilityConditionSelector {
  UnitSeekTarget& owner;
  ConditionType type = ConditionType::Guard;

  void Confirm() const;
};

}  // namespace Brask::World::Map
