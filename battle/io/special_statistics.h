// The special counters of heroes, and the battle's summary and score.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace BattleSpecialStatisticsSvc {

void OnBattleInit(BattleObj& battle);
void InitStatist(BattleHero& hero);

}  // namespace BattleSpecialStatisticsSvc
}  // namespace Brask
