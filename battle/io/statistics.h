// The running statistics of a battle.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace BattleStatisticSvr {

void OnCallSummon(BattleObj& battle, BattleHero& summon);

}  // namespace BattleStatisticSvr
}  // namespace Brask
