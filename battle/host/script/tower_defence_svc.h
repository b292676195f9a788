// The waves and hero cards of a tower-defence battle.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct TDHeroOutInput;

namespace BattleTDSvc {

void HeroEnterCardList(BattleObj& battle, BattleHero& hero);

void OnBattleTDWaveStart(BattleObj& battle);
void CheckNewWaveNeedStart(BattleObj& battle);
void UpdateTDMonsterSpawn(BattleObj& battle);
void CheckOneWaveEnd(BattleObj& battle);

// Heroes cannot be sent out by hand: the request is accepted and changes nothing.
inline void ProcessHeroOutReq(Ptr<BattleObj>, const TDHeroOutInput&) {}

}  // namespace BattleTDSvc
}  // namespace Brask
