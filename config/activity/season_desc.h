// Server seasons. The time columns are carried as stored; the scripts and the servers agree on their form.
#pragma once

#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// One season.
struct ServerSeasonDesc {
  int32_t seasonId = 0;
  std::string fixedStartTimeStr;
  std::string fixedEndTimeStr;

  BRASK_ROW(ServerSeasonDesc, seasonId, fixedStartTimeStr, fixedEndTimeStr)
};

using ServerSeasonDescMgr = KeyedTable<ServerSeasonDesc, &ServerSeasonDesc::seasonId>;

// An activity held within a season.
struct ServerSeasonActivityDesc {
  int32_t seasonId = 0;
  int32_t id = 0;
  std::string activityname;
  int32_t activityIssue = 0;  // The edition number.
  int32_t battlePeriodOpenTime = 0;
  int32_t battlePeriodEndTime = 0;
  int32_t reminderPeriodDuration = 0;
  int32_t awardPeriodDuration = 0;
  int32_t newServerShieldTime = 0;
  int32_t halfwayJoinLimitTime = 0;

  BRASK_ROW(ServerSeasonActivityDesc, seasonId, id, activityname, activityIssue, battlePeriodOpenTime,
            battlePeriodEndTime, reminderPeriodDuration, awardPeriodDuration, newServerShieldTime, halfwayJoinLimitTime)
};

using ServerSeasonActivityDescMgr =
    KeyedTable<ServerSeasonActivityDesc, &ServerSeasonActivityDesc::seasonId, &ServerSeasonActivityDesc::id>;

}  // namespace Brask
