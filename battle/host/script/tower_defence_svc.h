// The waves and hero cards of a tower-defence battle.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct TDHeroOutInput;

namespace BattleTDSvc {

// In place of entering the map.
void HeroEnterCardList(BattleObj& battle, BattleHero& hero);

// The set-up's step for this combat type: the cards, the tower and the waves of the stage.
void InitTowerDefence(BattleObj& battle);

// Gives the battle wave data without waves, and shows side A's heroes as cards.
void InitTDHeros(BattleObj& battle);

void OnBattleTDWaveStart(BattleObj& battle);

// The frame's steps. Each does nothing in a battle of another combat type.
void CheckNewWaveNeedStart(BattleObj& battle);
void UpdateTDMonsterSpawn(BattleObj& battle);
void CheckOneWaveEnd(BattleObj& battle);

// Heroes cannot be sent out by hand: the request is accepted and changes nothing.
inline void ProcessHeroOutReq(Ptr<BattleObj>, const TDHeroOutInput&) {}

}  // namespace BattleTDSvc
}  // namespace Brask
