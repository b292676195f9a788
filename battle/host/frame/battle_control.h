// The start and the end of a battle.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace BattleControl {

void StartBattle(BattleObj& battle);

// Gives a creature that enters later the stage buffs that it is due.
void AddMainlandBuff(BattleHero& hero);

void OnBattleInitFail(BattleObj& battle);

}  // namespace BattleControl
}  // namespace Brask
