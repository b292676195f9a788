// The charge movement.
#pragma once

#include "battle/fwd.h"

namespace Brask::AIHeroMoveSvc {

void ChargeEnd(BattleHero& hero);

}  // namespace Brask::AIHeroMoveSvc
