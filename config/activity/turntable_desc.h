// The turntable event.
#pragma once

#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// The schedule, coin and growth rates of a turntable.
struct ActivityTurnTableDesc {
  // The whole key, so a turntable has one row and therefore one schedule.
  int32_t id = 0;
  int32_t timeType = 0;
  // Both times are text and start empty, whereas beginServerDay and duration are numbers. The row
  // does not check that the end follows the beginning.
  std::string beginTime;
  std::string endTime;
  int32_t beginServerDay = 0;
  int32_t duration = 0;
  int32_t cyclicGapDays = 0;  // Days between cycles.
  int32_t coinItemId = 0;
  // The five rates are separate members, not an array, so code has to pick one by name. A sixth
  // would need a new member and a new entry in the row macro.
  int32_t coreGrowRateFirst = 0;
  int32_t coreGrowRateSecend = 0;
  int32_t coreGrowRateThird = 0;
  int32_t coreGrowRateFourth = 0;
  int32_t coreGrowRateFifth = 0;

  BRASK_ROW(ActivityTurnTableDesc, id, timeType, beginTime, endTime, beginServerDay, duration, cyclicGapDays,
            coinItemId, coreGrowRateFirst, coreGrowRateSecend, coreGrowRateThird, coreGrowRateFourth, coreGrowRateFifth)
};

using ActivityTurnTableDescMgr = KeyedTable<ActivityTurnTableDesc, &ActivityTurnTableDesc::id>;

// One reward slot of a turntable.
struct ActivityTurnTableRewardDesc {
  int32_t activityId = 0;
  // Completes the key after activityId, so reward ids may start afresh for each turntable. The
  // spelling is part of the identifier used by the macro and the table type.
  int32_t rewordId = 0;
  int32_t rewordType = 0;
  int32_t rewordItemType = 0;
  int32_t rewordItemId = 0;
  int32_t rewordItemValue = 0;
  int32_t probability = 0;
  int32_t rewordCount = 0;

  BRASK_ROW(ActivityTurnTableRewardDesc, activityId, rewordId, rewordType, rewordItemType, rewordItemId,
            rewordItemValue, probability, rewordCount)
};

using ActivityTurnTableRewardDescMgr = KeyedTable<ActivityTurnTableRewardDesc, &ActivityTurnTableRewardDesc::activityId,
                                                  &ActivityTurnTableRewardDesc::rewordId>;

}  // namespace Brask
