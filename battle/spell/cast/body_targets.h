// Effect targets on large creatures. Their body units can be selected, but what is aimed at one goes to its owner.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellSvc {

// The list that the row is applied to: `targets`, possibly with body units appended, or else `expanded`, in which case
// `targets` is emptied. A later row that reuses the targets sees either change.
const EffectTargetList& CheckTargetIsBigBodySummon(const NewSpellEffectDesc& desc, EffectTargetList& targets,
                                                   const SpellCastParam& castParam, EffectTargetList& expanded);

// For a row that counts body units, replaces one with its owner, and may choose the unit that the next hit goes to.
void CheckBodyChangeTarget(Ptr<BattleHero>& target, const NewSpellEffectDesc& desc, BattleHero& caster,
                           const SpellCastParam& castParam);

}  // namespace Brask::BattleSpellSvc
