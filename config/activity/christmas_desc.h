// The Christmas event.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// A campaign stage of the event.
struct ActivityNewChristmasMainlandDesc {
  // Half of the key, with mainlandId as the other half, so a stage can return in another activity
  // with different days and drops.
  int32_t actId = 0;
  int32_t mainlandId = 0;
  // All 16 slots exist in each row and start at 0. No count of the used ones is kept, so a 0 may
  // simply be an unfilled slot.
  std::array<int32_t, 16> unlockDay{};
  int32_t firstRewardId = 0;  // For the first clear.
  int32_t dropId = 0;

  BRASK_ROW(ActivityNewChristmasMainlandDesc, actId, mainlandId, unlockDay, firstRewardId, dropId)
};

using ActivityNewChristmasMainlandDescMgr =
    KeyedTable<ActivityNewChristmasMainlandDesc, &ActivityNewChristmasMainlandDesc::actId,
               &ActivityNewChristmasMainlandDesc::mainlandId>;

// An entry of the party draw.
struct ActivityNewChristmasPartyDesc {
  using Reward = GoodsAmount;

  // A group of columns inside a row and not a row of its own, hence BRASK_COLUMNS and no key.
  struct Rateinfo {
    int32_t rate = 0;
    int32_t weight = 0;
    int32_t next = 0;

    BRASK_COLUMNS(rate, weight, next)
  };

  // The whole key. Although the row also has roundType, rounds and index, they do not help to tell
  // rows apart, so ids must differ across all rounds.
  int32_t id = 0;
  int32_t roundType = 0;
  int32_t rounds = 0;
  int32_t index = 0;
  int32_t weight = 0;
  int32_t showWeight = 0;
  int32_t maxTimes = 0;
  // An array even for one reward, so it is read as reward[0], in the same way as the longer reward
  // lists of other events.
  std::array<Reward, 1> reward{};
  // Four groups of three numbers, so 12 numbers in each row. Unfilled groups are all 0.
  std::array<Rateinfo, 4> rateinfo{};

  BRASK_ROW(ActivityNewChristmasPartyDesc, id, roundType, rounds, index, weight, showWeight, maxTimes, reward, rateinfo)
};

using ActivityNewChristmasPartyDescMgr = KeyedTable<ActivityNewChristmasPartyDesc, &ActivityNewChristmasPartyDesc::id>;

// The reward for a snow score.
struct ActivityNewChristmasSnowRewardDesc {
  using Reward = GoodsAmount;

  int32_t actId = 0;
  int32_t index = 0;
  // Not part of the key: a row is found by actId and index, so finding the reward for a score
  // means comparing this value across rows.
  int32_t snowScore = 0;
  int32_t dropid = 0;
  std::array<Reward, 1> reward{};

  BRASK_ROW(ActivityNewChristmasSnowRewardDesc, actId, index, snowScore, dropid, reward)
};

using ActivityNewChristmasSnowRewardDescMgr =
    KeyedTable<ActivityNewChristmasSnowRewardDesc, &ActivityNewChristmasSnowRewardDesc::actId,
               &ActivityNewChristmasSnowRewardDesc::index>;

// A task of the event.
struct ActivityNewChristmasTaskDesc {
  int32_t actId = 0;
  // Counts within one actId; type is not in the key, so tasks of different types share the
  // numbering.
  int32_t index = 0;
  int32_t type = 0;
  int32_t taskid = 0;

  BRASK_ROW(ActivityNewChristmasTaskDesc, actId, index, type, taskid)
};

using ActivityNewChristmasTaskDescMgr = KeyedTable<ActivityNewChristmasTaskDesc, &ActivityNewChristmasTaskDesc::actId,
                                                   &ActivityNewChristmasTaskDesc::index>;

// A reward of the turnplate, with its weights and limits.
struct ActivityNewChristmasTurnplateDesc {
  using Reward = GoodsAmount;

  int32_t actId = 0;
  // Completes the key with actId. The same index in two activities means two independent rewards
  // with their own limits.
  int32_t index = 0;
  int32_t bigReward = 0;
  int32_t superBigRewardLimit = 0;
  int32_t beginTimeslimit = 0;
  int32_t firstLimit = 0;
  int32_t maxTimes = 0;
  int32_t endTimesLimit = 0;
  int32_t rounds = 0;
  int32_t groupNum = 0;
  int32_t oneGroupWeights = 0;
  // A separate column from oneGroupWeights and showWeights. Nothing here derives one from another,
  // so changing one leaves the others as they are.
  int32_t bigWeights = 0;
  int32_t showWeights = 0;
  std::array<Reward, 1> reward{};

  BRASK_ROW(ActivityNewChristmasTurnplateDesc, actId, index, bigReward, superBigRewardLimit, beginTimeslimit,
            firstLimit, maxTimes, endTimesLimit, rounds, groupNum, oneGroupWeights, bigWeights, showWeights, reward)
};

using ActivityNewChristmasTurnplateDescMgr =
    KeyedTable<ActivityNewChristmasTurnplateDesc, &ActivityNewChristmasTurnplateDesc::actId,
               &ActivityNewChristmasTurnplateDesc::index>;

// One step of the wish rewards.
struct ActivityNewChristmasWishRewardDesc {
  using Reward = GoodsAmount;

  int32_t actId = 0;
  int32_t index = 0;
  // The key uses index and not this score, so nothing in the key stops two steps from having the
  // same minimum.
  int32_t minScore = 0;
  int32_t type = 0;
  std::array<Reward, 1> reward{};

  BRASK_ROW(ActivityNewChristmasWishRewardDesc, actId, index, minScore, type, reward)
};

using ActivityNewChristmasWishRewardDescMgr =
    KeyedTable<ActivityNewChristmasWishRewardDesc, &ActivityNewChristmasWishRewardDesc::actId,
               &ActivityNewChristmasWishRewardDesc::index>;

// A group of realms and the score that is added for it.
struct ActivityNewChristmasWorldGroupDesc {
  // A default Realm runs from 0 to 0, so an unused second entry of realm looks like that range and
  // not like a missing one.
  struct Realm {
    int32_t min = 0;
    int32_t max = 0;

    BRASK_COLUMNS(min, max)
  };

  // The day is stored with its value, so a slot's position in addScore need not match the day.
  struct AddScore {
    int32_t day = 0;
    int32_t value = 0;

    BRASK_COLUMNS(day, value)
  };

  // The key on its own. The row names no activity, so a group is not bound to one.
  int32_t groupID = 0;
  std::array<Realm, 2> realm{};
  int32_t addInterval = 0;
  std::array<int32_t, 2> addBeginTime{};
  std::array<int32_t, 2> addEndTime{};
  // Room for eight days; unfilled slots read as day 0 with value 0.
  std::array<AddScore, 8> addScore{};

  BRASK_ROW(ActivityNewChristmasWorldGroupDesc, groupID, realm, addInterval, addBeginTime, addEndTime, addScore)
};

using ActivityNewChristmasWorldGroupDescMgr =
    KeyedTable<ActivityNewChristmasWorldGroupDesc, &ActivityNewChristmasWorldGroupDesc::groupID>;

}  // namespace Brask
