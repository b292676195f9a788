// The Easter event.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// A campaign stage of the event.
struct ActivityNewEasterDayMainlandDesc {
  int32_t actId = 0;
  // Completes the key with actId, so each activity has its own unlock days, drops and professions
  // for a stage.
  int32_t mainlandId = 0;
  std::array<int32_t, 16> unlockDay{};
  int32_t firstRewardId = 0;
  int32_t dropId = 0;
  // Eight slots that start at 0, with no count of those in use.
  std::array<int32_t, 8> canFightProfession{};

  BRASK_ROW(ActivityNewEasterDayMainlandDesc, actId, mainlandId, unlockDay, firstRewardId, dropId, canFightProfession)
};

using ActivityNewEasterDayMainlandDescMgr =
    KeyedTable<ActivityNewEasterDayMainlandDesc, &ActivityNewEasterDayMainlandDesc::actId,
               &ActivityNewEasterDayMainlandDesc::mainlandId>;

// A rabbit of the event.
struct ActivityNewEasterDayRabbitDesc {
  int32_t actId = 0;
  // Must differ between all rabbits of an activity, even across groups, because group is not part
  // of the key.
  int32_t index = 0;
  int32_t group = 0;
  // A single day, where a stage of this event has 16 slots for its days.
  int32_t unlockDay = 0;
  int32_t dropId = 0;

  BRASK_ROW(ActivityNewEasterDayRabbitDesc, actId, index, group, unlockDay, dropId)
};

using ActivityNewEasterDayRabbitDescMgr =
    KeyedTable<ActivityNewEasterDayRabbitDesc, &ActivityNewEasterDayRabbitDesc::actId,
               &ActivityNewEasterDayRabbitDesc::index>;

// A task of the event.
struct ActivityNewEasterDayTaskDesc {
  int32_t actId = 0;
  // Numbered within one actId; the task behind it is named by taskid, which may repeat.
  int32_t index = 0;
  int32_t type = 0;
  int32_t taskid = 0;

  BRASK_ROW(ActivityNewEasterDayTaskDesc, actId, index, type, taskid)
};

using ActivityNewEasterDayTaskDescMgr = KeyedTable<ActivityNewEasterDayTaskDesc, &ActivityNewEasterDayTaskDesc::actId,
                                                   &ActivityNewEasterDayTaskDesc::index>;

// The time, costs and drop of an egg draw.
struct ActivityNewEasterDrawEggDesc {
  using OpenCost = GoodsAmount;
  using SpeedCost = GoodsAmount;

  // Also the whole key, so the third draw has one row, times 3, whatever the activity.
  int32_t times = 0;  // The draw count.
  int32_t needTime = 0;
  // OpenCost and SpeedCost are both names for GoodsAmount, so the compiler does not keep the two
  // kinds of cost apart.
  std::array<OpenCost, 5> openCost{};
  int32_t dropId = 0;
  int32_t speedTime = 0;
  // One slot only, against five for opening, so speeding up can cost a single kind of goods.
  std::array<SpeedCost, 1> speedCost{};

  BRASK_ROW(ActivityNewEasterDrawEggDesc, times, needTime, openCost, dropId, speedTime, speedCost)
};

using ActivityNewEasterDrawEggDescMgr = KeyedTable<ActivityNewEasterDrawEggDesc, &ActivityNewEasterDrawEggDesc::times>;

}  // namespace Brask
