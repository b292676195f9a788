// Walking orders and standing checks.
#pragma once

#include "battle/fwd.h"

namespace Brask::AIHeroMoveSvc {

bool CanMove(BattleHero& hero);

}  // namespace Brask::AIHeroMoveSvc
