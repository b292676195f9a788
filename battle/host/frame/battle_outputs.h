// Output events. Nothing is sent while outputs are off.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleObjExt {

void SynHeroHpOutput(BattleObj& battle, BattleHero& hero);

void NotifyHurtOutput(BattleObj& battle, const HurtDataOne& hurt);

}  // namespace Brask::BattleObjExt
