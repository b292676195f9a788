// Standing rules installed on a whole side. A marked function is processed in the next frame.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSideFunctionSvc {

// The side's function of that type; a new one starts marked.
Shared<BattleSideFunction> CreateSideFunction(BattleObj& battle, int32_t side, SideFunctionType functionType);

// Nothing when the side has no such function.
void SetFunctionNeedDeal(BattleObj& battle, int32_t side, SideFunctionType functionType);

// The new, capped value; 0 when the side has no such function.
int32_t AddFuncRecordValue(BattleObj& battle, int32_t side, SideFunctionType functionType, int32_t amount);

void UpdateSideFunction(BattleObj& battle);

// Gives every summon of the side one buff, and tops another up to the layers that the record value has earned.
void DealTreasureZPHJ(BattleObj& battle, int32_t side, const BattleSideFunction& function);

}  // namespace Brask::BattleSideFunctionSvc
