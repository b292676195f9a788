// One AI step of each ordinary action. The skill movements have theirs in move/.
#pragma once

#include "battle/fwd.h"

namespace Brask::AIHeroBehavior {

void UpdateEnterMap(BattleHero& hero);
void UpdateIdle(BattleHero& hero);
void UpdateMove(BattleHero& hero);
void UpdateAttacking(BattleHero& hero);
void UpdateOnlyMove(BattleHero& hero);
void UpdateStealthMove(BattleHero& hero);

// Steps for scripted bosses; `Update` runs neither. The first puts a monster on the spot that its row names, the
// second turns one particular boss toward side A.
void UpdateEnterMap108Boss(BattleHero& hero);
void DealFacing(BattleHero& hero);

}  // namespace Brask::AIHeroBehavior
