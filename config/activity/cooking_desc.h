// The cooking event.
#pragma once

#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One food.
struct ActivityCookFoodDesc {
  // The whole key: no activity is named, so all foods share one numbering and an id cannot be
  // reused for another event.
  int32_t id = 0;
  int32_t score = 0;
  int32_t maxUseTime = 0;
  int32_t type = 0;
  int32_t weight = 0;

  BRASK_ROW(ActivityCookFoodDesc, id, score, maxUseTime, type, weight)
};

using ActivityCookFoodDescMgr = KeyedTable<ActivityCookFoodDesc, &ActivityCookFoodDesc::id>;

}  // namespace Brask
