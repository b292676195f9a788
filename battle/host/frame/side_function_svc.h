// Rules installed on a whole side.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSideFunctionSvc {

// Nothing when the side has no such function.
void SetFunctionNeedDeal(BattleObj& battle, int32_t side, SideFunctionType functionType);

}  // namespace Brask::BattleSideFunctionSvc
