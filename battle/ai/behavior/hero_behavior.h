// The AI step of heroes, monsters, summons and commanders. It runs once in each of a creature's logic sub-steps, and
// every call takes one whole frame off its timers.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace AIHeroBehavior {

void Update(BattleHero& hero);

// Whether it is in a skill movement: a charge, jump, knock-back, flight or forced move.
bool CheckInMoveAction(const BattleHero& hero);

// One step of the reviving state, run in place of `Update`. True when the state is over.
bool CheckRevivingFinish(BattleHero& hero);

// The steps that `Update` runs before the current action's.
void CheckTargetInvalid(BattleHero& hero);
bool CheckMoribundFinish(BattleHero& hero);
void UpdatePosByVehicle(BattleHero& hero);

}  // namespace AIHeroBehavior

namespace AICommanderBehavior {

// A commander only casts.
void Update(BattleHero& hero);

}  // namespace AICommanderBehavior
}  // namespace Brask
