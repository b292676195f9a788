/*
 * Keeps a list of standing functions for a side in `sideDataMap` and carries out the marked ones.
 * Creation looks for an existing entry first, so a side holds one function per type.
 * `SetFunctionNeedDeal` and a changed record value set `needDeal`, and `UpdateSideFunction` later
 * clears that mark and runs the effect on the side's summons.
 */
#include "battle/host/rules/side_function_svc.h"

#include <algorithm>

#include "battle/ai/select/target_select.h"
#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_obj.h"

namespace Brask::BattleSideFunctionSvc {
namespace {

// Uses `find`, so a query does not create an entry for an unknown side. An unknown side and a
// missing type both give null.
Shared<BattleSideFunction> FindFunction(const BattleObj& battle, int32_t side, SideFunctionType functionType) {
  const auto sideData = battle.sideDataMap.find(side);
  if (sideData == battle.sideDataMap.end()) return nullptr;
  for (const auto& function : sideData->second.sideFunctionList) {
    if (function->functionType == functionType) return function;
  }
  return nullptr;
}

}  // namespace

Shared<BattleSideFunction> CreateSideFunction(BattleObj& battle, int32_t side, SideFunctionType functionType) {
  if (auto existing = FindFunction(battle, side, functionType)) {
    BATTLE_TRACE(battle, "BattleSideFunctionSvc.CreateSideFunction side {0} function {1} is exist", side, functionType);
    return existing;
  }
  BATTLE_TRACE(battle, "BattleSideFunctionSvc.CreateSideFunction side {0} function {1} success", side, functionType);
  // Indexing the map makes the side's entry when this is its first function.
  return battle.sideDataMap[side].sideFunctionList.emplace_back(MakeShared<BattleSideFunction>(functionType));
}

void SetFunctionNeedDeal(BattleObj& battle, int32_t side, SideFunctionType functionType) {
  if (const auto function = FindFunction(battle, side, functionType)) function->needDeal = true;
}

int32_t AddFuncRecordValue(BattleObj& battle, int32_t side, SideFunctionType functionType, int32_t amount) {
  const auto function = FindFunction(battle, side, functionType);
  if (!function) return 0;
  int32_t value = function->recordValue + amount;
  // A maximum of 0 or less means no cap. With a maximum of 10, a record of 8 plus 5 is stored as
  // 10 and marks the function; another 5 gives 10 again, so nothing is marked.
  if (function->maxRecordValue > 0) value = std::min(value, function->maxRecordValue);
  if (value != function->recordValue) function->needDeal = true;
  function->recordValue = value;
  return value;
}

void UpdateSideFunction(BattleObj& battle) {
  for (const auto& [side, sideData] : battle.sideDataMap) {
    // The count is read again on each round and the pointer is copied, so the loop survives
    // effects that append to this list.
    for (int32_t i = 0; i < Count(sideData.sideFunctionList); ++i) {
      const auto function = sideData.sideFunctionList[i];
      if (!function->needDeal) continue;
      function->needDeal = false;  // First, so that a mark made by the buffs themselves counts for the next frame.
      if (function->functionType == SideFunctionType::TreasureZPHJ) DealTreasureZPHJ(battle, side, *function);
    }
  }
}

// With `param4` 3 and a record value of 10, 3 layers are earned, and a summon that holds 1 gets 2
// more. A `param4` below 1 earns one flat layer and avoids the division by zero.
void DealTreasureZPHJ(BattleObj& battle, int32_t side, const BattleSideFunction& function) {
  const int32_t earnedLayers = function.param4 >= 1 ? function.recordValue / function.param4 : 1;
  for (const auto summon : AIHeroTargetSelect::GetSummonBySide(battle, side)) {
    if (function.param2 > 0)
      SpellBuffCreator::CreateOwnBuff(*summon, function.param2, function.level, 1, /*duration=*/0);
    if (function.param3 <= 0 || earnedLayers <= 0) continue;
    // Summons that hold more layers than earned keep them; nothing is taken away here.
    const int32_t missingLayers = earnedLayers - SpellBuffSvc::GetBuffLayer(*summon, function.param3);
    if (missingLayers > 0)
      SpellBuffCreator::CreateOwnBuff(*summon, function.param3, function.level, missingLayers, /*duration=*/0);
  }
}

}  // namespace Brask::BattleSideFunctionSvc
