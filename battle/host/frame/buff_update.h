// The tick that ages a creature's buffs and timed property changes. Times are milliseconds.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellBuffUpdate {

// Called once a frame. It ticks every 100 ms, or in every frame while the creature has a high-frequency buff.
void UpdateBuff(BattleObj& battle, BattleHero& hero);

void UpdateHeroBuff(BattleHero& hero, BattleBuff& buff, int32_t elapsed);
void UpdateBuffActiveEventCd(BattleBuff& buff, int32_t elapsed);

// True when the buff's time or its runs were used up and it has been removed.
bool UpdateCheckBuffRemove(BattleHero& hero, BattleBuff& buff, int32_t elapsed);

void UpdateHeroDefendInfo(BattleHero& hero, int32_t elapsed);
void UpdateHeroProp(BattleHero& hero, int32_t elapsed);

}  // namespace Brask::BattleSpellBuffUpdate
