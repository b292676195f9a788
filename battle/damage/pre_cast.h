// What buffs do before each damage spell of their owner.
#pragma once

#include "battle/fwd.h"

namespace Brask::DmgSepllCastCommon {

void CastDealDmgSpell(BattleHero& hero, BattleSpell& spell, DmgSpellCastDealInfo& info, SpellTransParam& transParam);

}  // namespace Brask::DmgSepllCastCommon
