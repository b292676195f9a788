// The A/B tests that the scripts apply. The battle's own rules are a separate table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// The conditions of one test and what it changes.
struct ABTestConfigRuleDesc {
  // Five fields for the old side, then the same five in the same order for the new; a slot left
  // unfilled is 0 throughout.
  struct ReplaceItem {
    int32_t oldType = 0;
    int32_t oldId = 0;
    int32_t oldValue = 0;
    int32_t oldParam = 0;
    int32_t oldParam1 = 0;
    int32_t newType = 0;
    int32_t newId = 0;
    int32_t newValue = 0;
    int32_t newParam = 0;
    int32_t newParam1 = 0;

    BRASK_COLUMNS(oldType, oldId, oldValue, oldParam, oldParam1, newType, newId, newValue, newParam, newParam1)
  };

  // The table's only key, so several rows can share a testType as long as their index differs.
  int32_t index = 0;
  int32_t active = 0;
  // Both types come before both values in BRASK_ROW, as the two arrays are listed whole and not
  // Interleaved.
  std::array<int32_t, 2> conditionTypes{};
  std::array<int32_t, 2> conditionValues{};
  int32_t testType = 0;
  int32_t testConditionValue = 0;
  int32_t testConditionValue2 = 0;
  int32_t testConditionValue3 = 0;
  int32_t testConditionValue4 = 0;
  int32_t linePosId = 0;
  int32_t movieId = 0;
  int32_t mainlandShowId = 0;
  int32_t mainlandSpawnId = 0;
  int32_t mainlandEnergyId = 0;
  int32_t limitMainlandId = 0;
  int32_t limitLevel = 0;
  // No count goes with the eight slots; an unfilled one stays 0.
  std::array<int32_t, 8> initAddBuffA{};
  std::string roleIcon;
  std::array<ReplaceItem, 2> replaceItem{};

  // Follows the order of declaration and names 47 values: 18 up to limitLevel, 8 of initAddBuffA,
  // roleIcon, then 2 times 10 of replaceItem.
  BRASK_ROW(ABTestConfigRuleDesc, index, active, conditionTypes, conditionValues, testType, testConditionValue,
            testConditionValue2, testConditionValue3, testConditionValue4, linePosId, movieId, mainlandShowId,
            mainlandSpawnId, mainlandEnergyId, limitMainlandId, limitLevel, initAddBuffA, roleIcon,
            Titled("ReplaceItem", replaceItem))
};

using ABTestConfigRuleDescMgr = KeyedTable<ABTestConfigRuleDesc, &ABTestConfigRuleDesc::index>;

}  // namespace Brask
