/*
 * Resets a spell's per-cast state when a cast ends, and turns a row's two ways of giving hit
 * intervals into one array.
 */
#include "battle/spell/state/battle_spell.h"

#include "battle/spell/book/spell_queries.h"
#include "config/battle/spell_desc.h"

namespace Brask {

void BattleSpell::Clear() {
  ISpellObj::Clear();
  totalEffectTargets.clear();
  BattleSpellSvc::DefaultClearToBattleSpellDesc(*this);
}

void BattleSpell::FillHitIntervals(std::array<int32_t, 4>& interval, const SpellDesc& desc) {
  interval = desc.everyHitInterval;
  if (desc.hitInterval > 0) interval.fill(desc.hitInterval);
}

}  // namespace Brask
