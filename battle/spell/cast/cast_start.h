// Starting a cast that has passed its checks.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellSvc {

// Raises the events of a beginning cast, starts the cooldown and pays the costs. An instant spell then runs at once;
// any other becomes the caster's running cast.
void CastSpell(BattleObj& battle, SpellCastParam& castParam);

// The trigger of the events that announce a cast.
Shared<EffectTrigger> CreateCastTrigger(BattleHero& caster, SpellCastParam& castParam);

// Moves the bonuses that wait for this spell into the cast.
void OnAddPropBeforeCast(BattleHero& hero, const BattleSpell& spell, SpellTransParam& transParam);

// The filter of those bonuses: a spell id, or 1 auto, 2 manual, 3 auto and damaging, 4 damaging.
bool CheckSpell(const BattleSpell& spell, int32_t filter);

// Runs what buffs do before each damage spell, and removes those that are used up.
void DoDmgSpellBeforeCast(BattleHero& hero, BattleSpell& spell, SpellTransParam& transParam);

// Gives the selected target the buffs that wait for a cast of this kind.
void DoExtraBuffToSelect(BattleHero& caster, BattleHero& target, SpellCastParam& castParam, const BattleSpell& spell);

}  // namespace Brask::BattleSpellSvc
