// The logic frame.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleLogicUpdate {

// Recomputes the creature's attack-speed rate and the logic time that a frame gives it.
void UpdateAtkSpeedInfo(BattleHero& hero);

void Update(BattleObj& battle);

// Counts a positive timer down by one frame, to no less than 0.
void UpdateTimeLeft(int32_t& timeLeft);

}  // namespace Brask::BattleLogicUpdate
