// The event that is held again and again.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// An entry of the event's lottery.
struct ActivityNewOftenLotteryDesc {
  int32_t actId = 0;
  int32_t loopIndex = 0;
  int32_t loopNum = 0;
  int32_t index = 0;  // Not a key.
  int32_t type = 0;
  int32_t weight = 0;
  int32_t rewardType = 0;
  int32_t rewardId = 0;
  int32_t rewardCount = 0;

  BRASK_ROW(ActivityNewOftenLotteryDesc, actId, loopIndex, loopNum, index, type, weight, rewardType, rewardId,
            rewardCount)
};

using ActivityNewOftenLotteryDescMgr = KeyedTable<ActivityNewOftenLotteryDesc, &ActivityNewOftenLotteryDesc::actId,
                                                  &ActivityNewOftenLotteryDesc::loopIndex>;

// A campaign stage of the event.
struct ActivityNewOftenMainlandDesc {
  int32_t actId = 0;
  int32_t mainlandId = 0;
  int32_t levelId = 0;
  std::array<int32_t, 16> unlockDay{};
  std::array<int32_t, 8> heroId{};
  std::array<int32_t, 8> heroAdd{};
  std::array<int32_t, 8> canFightProfession{};

  BRASK_ROW(ActivityNewOftenMainlandDesc, actId, mainlandId, levelId, unlockDay, heroId, heroAdd, canFightProfession)
};

using ActivityNewOftenMainlandDescMgr = KeyedTable<ActivityNewOftenMainlandDesc, &ActivityNewOftenMainlandDesc::actId,
                                                   &ActivityNewOftenMainlandDesc::mainlandId>;

// The score and reward of one level of a stage.
struct ActivityNewOftenMainlandLevelDesc {
  int32_t id = 0;
  int32_t level = 0;
  int64_t score = 0;
  int32_t rewardId = 0;

  BRASK_ROW(ActivityNewOftenMainlandLevelDesc, id, level, score, rewardId)
};

using ActivityNewOftenMainlandLevelDescMgr =
    KeyedTable<ActivityNewOftenMainlandLevelDesc, &ActivityNewOftenMainlandLevelDesc::id,
               &ActivityNewOftenMainlandLevelDesc::level>;

// Up to eight rewards, each made of the same slot of the three arrays.
struct ActivityNewOftenMainlandRewardDesc {
  int32_t id = 0;
  std::array<uint32_t, 8> rewardType{};
  std::array<uint32_t, 8> rewardId{};
  std::array<int32_t, 8> rewardCount{};

  BRASK_ROW(ActivityNewOftenMainlandRewardDesc, id, rewardType, rewardId, rewardCount)
};

using ActivityNewOftenMainlandRewardDescMgr =
    KeyedTable<ActivityNewOftenMainlandRewardDesc, &ActivityNewOftenMainlandRewardDesc::id>;

// A task of the event.
struct ActivityNewOftenTaskDesc {
  int32_t actId = 0;
  int32_t index = 0;
  int32_t type = 0;
  int32_t refreshType = 0;
  std::array<int32_t, 10> refreshParam{};
  int32_t taskid = 0;
  int32_t stepId = 0;

  BRASK_ROW(ActivityNewOftenTaskDesc, actId, index, type, refreshType, refreshParam, taskid, stepId)
};

using ActivityNewOftenTaskDescMgr =
    KeyedTable<ActivityNewOftenTaskDesc, &ActivityNewOftenTaskDesc::actId, &ActivityNewOftenTaskDesc::index>;

// The experience that a task level needs and the bonuses that it gives.
struct ActivityNewOftenTaskLevelDesc {
  int32_t actId = 0;
  int32_t level = 0;
  int32_t needExperienceVal = 0;
  int32_t additionDmg = 0;
  int32_t additionDef = 0;
  int32_t addSpellId = 0;
  int32_t addSpellLevel = 0;

  BRASK_ROW(ActivityNewOftenTaskLevelDesc, actId, level, needExperienceVal, additionDmg, additionDef, addSpellId,
            addSpellLevel)
};

using ActivityNewOftenTaskLevelDescMgr =
    KeyedTable<ActivityNewOftenTaskLevelDesc, &ActivityNewOftenTaskLevelDesc::actId,
               &ActivityNewOftenTaskLevelDesc::level>;

}  // namespace Brask
