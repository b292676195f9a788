// The logic frame.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleLogicUpdate {

// Recomputes the creature's attack-speed rate and the logic time that a frame gives it.
void UpdateAtkSpeedInfo(BattleHero& hero);

}  // namespace Brask::BattleLogicUpdate
