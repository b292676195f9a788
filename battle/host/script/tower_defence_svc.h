// The waves and hero cards of a tower-defence battle.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace BattleTDSvc {

void HeroEnterCardList(BattleObj& battle, BattleHero& hero);

}  // namespace BattleTDSvc
}  // namespace Brask
