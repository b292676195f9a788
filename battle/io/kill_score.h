// The score of a campaign stage, by the rows of the kill-score table.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpecialStatisticsSvc {

// Recomputes the running score after a hurt. It grants buffs to side B, so it runs with outputs off too.
void StatistScore(BattleObj& battle, BattleHero& target, SpellCastParam& castParam);

// Sums the final score over side B's creatures, dead ones included.
void BattleStatsDealKillScore(BattleObj& battle);

}  // namespace Brask::BattleSpecialStatisticsSvc
