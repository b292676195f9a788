// Sets of conditions, which spells and effects name by id.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// Up to five conditions and how they combine.
struct SpellEffectTargetCondition {
  struct TargetCond {
    int32_t Cond = 0;  // SpellConditionType; 0 or less is an empty slot.
    int32_t Param1 = 0;
    int32_t Param2 = 0;
    int32_t Param3 = 0;

    BRASK_COLUMNS(Cond, Param1, Param2, Param3)
  };

  int32_t id = 0;
  int32_t overlayRelationship = 0;  // 0: all must hold; 1: one is enough.
  std::array<TargetCond, 5> targetCond{};

  BRASK_ROW(SpellEffectTargetCondition, id, overlayRelationship, targetCond)
};

using SpellEffectTargetConditionMgr = KeyedTable<SpellEffectTargetCondition, &SpellEffectTargetCondition::id>;

}  // namespace Brask
