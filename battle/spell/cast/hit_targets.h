// Narrowing a cast's attack targets down to those of one effect row.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellSvc {

// Positions and living creatures.
EffectTargetList WithoutTheDead(const EffectTargetList& targets);

// Whether the cast is a spell of a dead caster that its death did not trigger.
bool IsBrokenByDeath(const BattleHero& caster, const SpellCastParam& castParam);

// The attack targets that meet the row's conditions; the entries are shared, not copied.
EffectTargetList SelectEffectTargetByAttackTarget(BattleObj& battle, BattleHero& caster, const NewSpellEffectDesc& desc,
                                                  Ptr<const EffectTargetList> attackTargets, SpellCastParam& castParam,
                                                  const BattleSpell& spell);

// Ascending by current hit points; a position counts as 0.
int32_t SortHpRate(const EffectTarget& a, const EffectTarget& b);

// Whether dead attack targets stay targets of the row.
bool SpellNeedAttackDeadTarget(const BattleSpell& spell, Ptr<const NewSpellEffectDesc> desc);

bool CanDodge(EffectType effectType);

// Rolls for each enemy, last first, and removes those that dodge.
void FlitSpellTargetDodge(BattleObj& battle, SpellCastParam& castParam, EffectTargetList& targets,
                          const NewSpellEffectDesc& desc);

// Whom the cast would affect. It fixes the cast's attack targets, and applies nothing.
EffectTargetList SelectEffectTargetForView(BattleObj& battle, BattleHero& caster, SpellCastParam& castParam);

}  // namespace Brask::BattleSpellSvc
