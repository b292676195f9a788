// What buffs do before each damage spell of their owner.
#pragma once

#include "battle/fwd.h"

namespace Brask::DmgSepllCastCommon {

void CastDealDmgSpell(BattleHero& hero, BattleSpell& spell, DmgSpellCastDealInfo& info, SpellTransParam& transParam);

// Forgets what that buff had registered.
void CleanOldInfo(BattleHero& hero, uint32_t buffObjId);

}  // namespace Brask::DmgSepllCastCommon
