// Runes: a creature's counters that spells pay with, effects fill and conditions read.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellRuneSvc {

int32_t GetRuneValue(const BattleHero& hero, int32_t runeId);

// The amount may be negative; the rune stops at 0.
void AddRune(BattleHero& hero, int32_t runeId, int32_t amount);

}  // namespace Brask::BattleSpellRuneSvc
