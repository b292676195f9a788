// How A/B tests change battles.
#pragma once

#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// A rule for the battles whose test flags share a bit with its key. The lowest key that matches decides.
struct ABTestRuleDesc {
  int32_t bitId = 0;
  int32_t ruleType = 0;  // 1: the campaigns param1, param3 and param5 use the line-ups param2, param4 and param6.
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t param3 = 0;
  int32_t param4 = 0;
  int32_t param5 = 0;
  int32_t param6 = 0;

  BRASK_ROW(ABTestRuleDesc, bitId, ruleType, param1, param2, param3, param4, param5, param6)
};

using ABTestRuleDescMgr = KeyedTable<ABTestRuleDesc, &ABTestRuleDesc::bitId>;

}  // namespace Brask
