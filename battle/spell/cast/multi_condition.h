// How casts and target selection evaluate a set of conditions. `SpellConditionSvc` has a stricter rule of its own.
#pragma once

#include "config/battle/spell_effect_target_condition.h"
#include "core/base/checked.h"

namespace Brask::BattleSpellSvc {

// The `overlayRelationship` under which one condition is enough. Any other value asks for all.
inline constexpr int32_t AnyOfConditions = 1;

// Whether the result of slot `count` ends the walk, and so is the result of the whole set.
constexpr bool TargetConditionFilter(int32_t filterCheck, bool targetCheckOnce, int32_t count) {
  return filterCheck == AnyOfConditions ? targetCheckOnce != (count == 0) : !targetCheckOnce;
}

// Asks `holds(slot)` for the filled slots, last first. A missing set passes. So does an any-of set whose first slot is
// empty, even when all others fail; recorded battles depend on it.
template <class Predicate>
bool CheckMultiCondition(Ptr<const SpellEffectTargetCondition> set, Predicate holds) {
  if (!set) return true;
  for (int32_t i = Count(set->targetCond) - 1; i >= 0; --i) {
    const SpellEffectTargetCondition::TargetCond& slot = set->targetCond[i];
    if (slot.Cond <= 0) continue;
    const bool result = holds(slot);
    if (TargetConditionFilter(set->overlayRelationship, result, i)) return result;
  }
  return true;
}

}  // namespace Brask::BattleSpellSvc
