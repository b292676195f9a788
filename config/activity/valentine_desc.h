// The Valentine's Day event.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// A campaign stage of the event.
struct ActivityNewValentineDayMainlandDesc {
  int32_t actId = 0;
  int32_t mainlandId = 0;
  // Sixteen slots that start at 0, with no count, so the row itself does not tell an unused slot
  // from a stored 0.
  std::array<int32_t, 16> unlockDay{};
  // This and dropId are bare ids; the row holds no goods, so the rewards themselves have to be
  // looked up elsewhere.
  int32_t firstRewardId = 0;
  int32_t dropId = 0;

  BRASK_ROW(ActivityNewValentineDayMainlandDesc, actId, mainlandId, unlockDay, firstRewardId, dropId)
};

using ActivityNewValentineDayMainlandDescMgr =
    KeyedTable<ActivityNewValentineDayMainlandDesc, &ActivityNewValentineDayMainlandDesc::actId,
               &ActivityNewValentineDayMainlandDesc::mainlandId>;

// A task of the event.
struct ActivityNewValentineDayTaskDesc {
  int32_t actId = 0;
  int32_t index = 0;
  // Outside the key of actId and index, so several tasks of an event may share a type.
  int32_t type = 0;
  int32_t taskid = 0;

  BRASK_ROW(ActivityNewValentineDayTaskDesc, actId, index, type, taskid)
};

using ActivityNewValentineDayTaskDescMgr =
    KeyedTable<ActivityNewValentineDayTaskDesc, &ActivityNewValentineDayTaskDesc::actId,
               &ActivityNewValentineDayTaskDesc::index>;

}  // namespace Brask
