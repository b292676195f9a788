// The relics of a dungeon run.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleRelic {

// Applies the relics of both sides, but the enemy's only when the player has some.
void InitDungeonRelic(BattleObj& battle);

// The events that relics listen to. They happen to side A and reward side A, whoever holds the relic.
void OnHeroDie(BattleObj& battle, BattleHero& hero, BattleHero& caster);
void OnBattleEnd(BattleObj& battle, BattleResultType result);

}  // namespace Brask::BattleRelic
