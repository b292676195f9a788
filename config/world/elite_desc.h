// Elite stages and their chapters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// What a star condition of an elite stage asks. The star rating rates only TimeLimit, DeathLimit and ProfCount.
enum class EliteStarConditionType : int32_t {
  None = 0,
  Success = 1,
  TimeLimit = 2,
  DeathLimit = 3,
  ProfCount = 4,
  AOEKillCount = 5,
  SingleKill = 6,
};

// The star conditions of one scene of an elite stage.
struct EliteMainlandCommDesc {
  struct StarCondition {
    int32_t type = 0;                // An EliteStarConditionType.
    std::array<int32_t, 4> param{};  // The first is the profession that ProfCount counts.
    int32_t value = 0;               // The most seconds, the deaths not to reach, or the fewest heroes.

    BRASK_COLUMNS(type, param, value)
  };

  int32_t mainlandId = 0;
  int32_t scene = 0;
  std::array<StarCondition, 2> starCondition{};

  BRASK_ROW(EliteMainlandCommDesc, mainlandId, scene, Titled("StarCondition", starCondition))
};

using EliteMainlandCommDescMgr =
    KeyedTable<EliteMainlandCommDesc, &EliteMainlandCommDesc::mainlandId, &EliteMainlandCommDesc::scene>;

// The rewards for a number of stars.
struct EliteMainlandStarRewardDesc {
  struct StarMainlandReward {
    int32_t type = 0;
    int32_t id = 0;
    int32_t count = 0;

    BRASK_COLUMNS(type, id, count)
  };

  int32_t mainlandId = 0;
  int32_t star = 0;
  std::array<StarMainlandReward, 2> starMainlandReward{};

  BRASK_ROW(EliteMainlandStarRewardDesc, mainlandId, star, Titled("StarMainlandReward", starMainlandReward))
};

using EliteMainlandStarRewardDescMgr = KeyedTable<EliteMainlandStarRewardDesc, &EliteMainlandStarRewardDesc::mainlandId,
                                                  &EliteMainlandStarRewardDesc::star>;

// Added raid yields by rank.
struct EliteMainlandRaidAddRateDesc {
  int32_t rankId = 0;
  std::string desc_;
  int32_t mainlandId = 0;
  int32_t addRateExp = 0;
  int32_t addRateFenchen = 0;
  int32_t openDaysLimit = 0;

  BRASK_ROW(EliteMainlandRaidAddRateDesc, rankId, desc_, mainlandId, addRateExp, addRateFenchen, openDaysLimit)
};

using EliteMainlandRaidAddRateDescMgr = KeyedTable<EliteMainlandRaidAddRateDesc, &EliteMainlandRaidAddRateDesc::rankId>;

// A chapter's item for a number of stars.
struct EliteChapterCommDesc {
  int32_t chapterId = 0;
  int32_t index = 0;
  int32_t star = 0;
  int32_t itemId = 0;

  BRASK_ROW(EliteChapterCommDesc, chapterId, index, star, itemId)
};

using EliteChapterCommDescMgr =
    KeyedTable<EliteChapterCommDesc, &EliteChapterCommDesc::chapterId, &EliteChapterCommDesc::index>;

// When a chapter opens.
struct EliteChapterShowDesc {
  int32_t chapterId = 0;
  int32_t openMainlineId = 0;

  BRASK_ROW(EliteChapterShowDesc, chapterId, openMainlineId)
};

using EliteChapterShowDescMgr = KeyedTable<EliteChapterShowDesc, &EliteChapterShowDesc::chapterId>;

}  // namespace Brask
