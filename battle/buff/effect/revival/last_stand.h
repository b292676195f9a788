// The steps that revival and near death share.
#pragma once

#include "battle/fwd.h"

namespace Brask::LastStand {

// Marks the hit as survived, and gives the change that leaves 1 hit point in place of the lethal one.
int64_t SurviveHit(int64_t changeHp, int64_t nowHp, HurtDataOne& hurt);

// Raises the event that ends the state. True when a buff answered it and the creature is above 1 hit point.
bool RecoversOn(BattleObj& battle, BattleHero& hero, BuffEffectEvent endEvent);

void DieForGood(BattleHero& hero);

// After a lethal hit has taken `hp`: raises DeadlyHit for the buff, and shows the fall to the view.
void ReportFall(BattleObj& battle, BattleHero& caster, BattleHero& target, const SpellCastParam& castParam, int64_t hp,
                int32_t hideView, const BattleBuff& buff);

}  // namespace Brask::LastStand
