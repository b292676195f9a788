// Whom the activation of a buff is aimed at.
#pragma once

#include "battle/fwd.h"

namespace Brask::TargetSelectSvc {

// By the buff's `targetType`; none when that names nobody.
Ptr<BattleHero> SelectBuffCastTarget(BattleObj& battle, BattleBuff& buff, Ptr<EffectTrigger> trigger);

}  // namespace Brask::TargetSelectSvc
