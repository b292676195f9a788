// The waves and hero cards of a tower-defence battle.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace BattleTDSvc {

void HeroEnterCardList(BattleObj& battle, BattleHero& hero);

void OnBattleTDWaveStart(BattleObj& battle);
void CheckNewWaveNeedStart(BattleObj& battle);
void UpdateTDMonsterSpawn(BattleObj& battle);
void CheckOneWaveEnd(BattleObj& battle);

}  // namespace BattleTDSvc
}  // namespace Brask
