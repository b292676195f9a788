// Jumps, knock-backs, flights and forced moves.
#pragma once

#include "battle/fwd.h"

namespace Brask::AIHeroMoveSvc {

void JumpEnd(BattleHero& hero);
void FlyEnd(BattleHero& hero);
void ForceMoveEnd(BattleHero& hero);

}  // namespace Brask::AIHeroMoveSvc
