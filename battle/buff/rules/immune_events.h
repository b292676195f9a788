// Conditional immunities against an enemy's damage or spells, whose chances can drift from check to check.
#pragma once

#include "battle/fwd.h"

namespace Brask::ImmuneStateMgr {

// The row's `param9` is the ImmuneStateType and `param10` the condition id; a condition replaces one of the same id.
void AddImmuneEvent(BattleHero& target, const NewSpellEffectDesc& desc);
bool RemoveImmuneEvent(BattleHero& target, const NewSpellEffectDesc& desc);

// Tests the target's AllDamage conditions. When it is immune, the view is told and the hit's damage becomes 0.
bool TriggerImmuneEvent(Ptr<BattleHero> target, Ptr<BattleHero> caster, HurtDataOne& hurt);

// Tests the target's Spell conditions. When it is immune, the view is told.
bool TriggerImmuneEvent(Ptr<BattleHero> target, Ptr<BattleHero> caster, Ptr<const ISpellObj> spellObj);

// Whether a row of the cast skips the target. Immunity lasts for the rest of the cast; otherwise every row tests anew.
bool SpecialImmuneToSpell(SpellCastParam& castParam, Ptr<BattleHero> caster, Ptr<BattleHero> target);

}  // namespace Brask::ImmuneStateMgr
