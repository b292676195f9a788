// The relics of a dungeon run.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace BattleRelic {

void InitDungeonRelic(BattleObj& battle);
void OnHeroDie(BattleObj& battle, BattleHero& hero, BattleHero& caster);
void OnBattleEnd(BattleObj& battle, BattleResultType result);

}  // namespace BattleRelic
}  // namespace Brask
