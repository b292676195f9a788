// What a frame does with the creatures that have died, once everybody has acted.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleLogicUpdate {

// The passes below, in their order.
void RunDeathPasses(BattleObj& battle);

// Each takes those that come back off the list of the dead.
void UpdateRevivingDie(BattleObj& battle);
void UpdateMoribundDie(BattleObj& battle);

// Aid heroes fall with the last of their side.
void UpdateAidHeroDie(BattleObj& battle);

// A duel ends with the death of either duellist.
void TriggerHeroDie(BattleObj& battle);
void UpdateDuel(BattleObj& battle);

void UpdateDeadArea(BattleObj& battle);

// Takes the dead off the map and out of the working lists. One stays listed as dead until its last bullet is gone.
void UpdateDeadHero(BattleObj& battle);

}  // namespace Brask::BattleLogicUpdate
