// What the battle tells the view.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace BattleIOSvc {

void OnBattleInit(BattleObj& battle);

// Beside the output, these make each creature's maximum hit points its initial ones and raise AliveHeroChange.
void OnHeroEnter(BattleObj& battle, const HeroList& heroes);
void OnHeroEnterOne(BattleObj& battle, BattleHero& hero);

void OnCommanderEnter(BattleObj& battle, BattleHero& commander);
void OnSubDelayEnterTime(BattleObj& battle, int32_t subTime);
void OnGlobalSignChange(BattleObj& battle);

}  // namespace BattleIOSvc
}  // namespace Brask
