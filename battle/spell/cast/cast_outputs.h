// What the view is told about the stages of a cast. Of a passive spell it hears only the hits and interruptions.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellControl {

void NotifySpellPrepareOutput(BattleHero& hero, const BattleSpell& spell, const SpellCastParam& castParam);
void NotifySpellAttackOutput(BattleHero& hero, const BattleSpell& spell, const SpellCastParam& castParam);
void NotifySpellHitOutput(BattleHero& hero, const BattleSpell& spell, const SpellCastParam& castParam,
                          int32_t hitIndex);
void NotifySpellInterruptOutput(BattleHero& hero, const BattleSpell& spell, const SpellCastParam& castParam,
                                SpellInterruptEvent reason, Ptr<BattleHero> attacker);
void NotifySpellEndOutput(BattleHero& hero, const BattleSpell& spell);

}  // namespace Brask::BattleSpellControl
