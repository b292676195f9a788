// The hero cultivation event.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// The reward for a hero star.
struct ActivityNewHeroCultivateRewardDesc {
  int32_t actId = 0;
  // Second half of the key, so an event has one row for a given hero_star. needHeroStar is a
  // separate column and plays no part in the lookup.
  int32_t hero_star = 0;
  int32_t signItem_type = 0;
  int32_t signItem_id = 0;
  int32_t signItem_value = 0;
  // Held as text, unlike the numeric signItem columns; it starts empty rather than 0 and must be
  // converted before it is compared with a number.
  std::string pay_itemID;
  int32_t needHeroStar = 0;

  BRASK_ROW(ActivityNewHeroCultivateRewardDesc, actId, hero_star, signItem_type, signItem_id, signItem_value,
            pay_itemID, needHeroStar)
};

using ActivityNewHeroCultivateRewardDescMgr =
    KeyedTable<ActivityNewHeroCultivateRewardDesc, &ActivityNewHeroCultivateRewardDesc::actId,
               &ActivityNewHeroCultivateRewardDesc::hero_star>;

// A task of the event.
struct ActivityNewHeroCultivateTaskDesc {
  int32_t actId = 0;
  int32_t id = 0;
  int32_t completeEndAct = 0;
  // Eight fixed slots that start at 0, with no count column to tell how many are filled.
  std::array<int32_t, 8> preTaskIndex{};  // The tasks that come before it.
  int32_t isExTask = 0;
  int32_t taskid = 0;

  BRASK_ROW(ActivityNewHeroCultivateTaskDesc, actId, id, completeEndAct, preTaskIndex, isExTask, taskid)
};

using ActivityNewHeroCultivateTaskDescMgr =
    KeyedTable<ActivityNewHeroCultivateTaskDesc, &ActivityNewHeroCultivateTaskDesc::actId,
               &ActivityNewHeroCultivateTaskDesc::id>;

}  // namespace Brask
