// The issues, chapters and layers of the hundred-tower mode.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// One issue of the mode.
struct HundredTowerIssueDesc {
  // The only key, so an issue has at most one row.
  int32_t issueId = 0;
  int32_t mainlandLimit = 0;
  int32_t reminderPeriodDuration = 0;
  int32_t battlePeriodOpenTime = 0;
  int32_t battlePeriodEndTime = 0;
  int32_t awardPeriodDuration = 0;
  int32_t dailyRewardsId = 0;
  int32_t allChapter = 0;
  int32_t RankId = 0;

  BRASK_ROW(HundredTowerIssueDesc, issueId, mainlandLimit, reminderPeriodDuration, battlePeriodOpenTime,
            battlePeriodEndTime, awardPeriodDuration, dailyRewardsId, allChapter, RankId)
};

using HundredTowerIssueDescMgr = KeyedTable<HundredTowerIssueDesc, &HundredTowerIssueDesc::issueId>;

// An issue's reward for a rank.
struct HundredTowerIssueRewardDesc {
  // Keys are matched exactly. With rows for ranks 1 and 10, Group with this issue and rank 5 gives
  // a node without children, not the nearest rank.
  int32_t issueId = 0;
  int32_t rank = 0;
  int32_t dropId = 0;
  int32_t exDropId = 0;
  std::string mailTitle;
  std::string mailContent;

  BRASK_ROW(HundredTowerIssueRewardDesc, issueId, rank, dropId, exDropId, mailTitle, mailContent)
};

using HundredTowerIssueRewardDescMgr =
    KeyedTable<HundredTowerIssueRewardDesc, &HundredTowerIssueRewardDesc::issueId, &HundredTowerIssueRewardDesc::rank>;

// One chapter of an issue.
struct HundredTowerChapterDesc {
  struct LevelNeff {
    int32_t PropId = 0;
    int32_t PropValue = 0;

    BRASK_COLUMNS(PropId, PropValue)
  };

  int32_t issueId = 0;
  // Only unique within its issue: (1,3) and (2,3) are different rows, so a chapter number alone
  // cannot find one.
  int32_t chapter = 0;
  int32_t allLayer = 0;
  int32_t jumpToNextChapter = 0;
  int32_t levelNeffNeedNumd = 0;
  int32_t levelNeffMaxNumd = 0;
  int32_t levelNeffBuffId = 0;
  // Two entries of two numbers make 4 values. Another size would shift the position of every
  // column after them, from expressRankRewards on.
  std::array<LevelNeff, 2> levelNeff{};
  std::array<int32_t, 16> expressRankRewards{};
  int32_t limitOpenHour = 0;
  int32_t isResetHero = 0;
  int32_t showScore = 0;

  BRASK_ROW(HundredTowerChapterDesc, issueId, chapter, allLayer, jumpToNextChapter, levelNeffNeedNumd, levelNeffMaxNumd,
            levelNeffBuffId, levelNeff, expressRankRewards, limitOpenHour, isResetHero, showScore)
};

using HundredTowerChapterDescMgr =
    KeyedTable<HundredTowerChapterDesc, &HundredTowerChapterDesc::issueId, &HundredTowerChapterDesc::chapter>;

// One layer of a chapter.
struct HundredTowerLayerDesc {
  // The only key. The issue, chapter and layer below are plain columns, so the index can neither
  // search by them nor keep two rows from sharing all three. Finding a layer by its place means
  // going through the rows.
  int32_t id = 0;
  int32_t issueId = 0;
  int32_t chapter = 0;
  int32_t layer = 0;
  int32_t levelNum = 0;
  int32_t levelType = 0;
  int32_t relationID = 0;
  // The four EventLib4 arrays are separate members of 4 numbers each, so going over all 16 means
  // naming each array.
  std::array<int32_t, 4> EventLib4_0{};
  std::array<int32_t, 4> EventLib4_1{};
  std::array<int32_t, 4> EventLib4_2{};
  std::array<int32_t, 4> EventLib4_3{};
  int32_t TreasureEvent = 0;
  int32_t exTreasureEvent = 0;
  int32_t layerPropId = 0;
  int32_t layerDropId = 0;
  int32_t BuffNum = 0;
  int32_t buffRelationID = 0;
  std::array<int32_t, 4> BuffLib4_0{};
  std::array<int32_t, 4> BuffLib4_1{};
  std::array<int32_t, 4> BuffLib4_2{};
  std::array<int32_t, 4> BuffLib4_3{};

  // The row has 45 numbers: 7 up to relationID, 16 in the EventLib4 arrays, 6 up to buffRelationID
  // and 16 in the BuffLib4 arrays. Counted from 0, BuffLib4_0 therefore begins at 29.
  BRASK_ROW(HundredTowerLayerDesc, id, issueId, chapter, layer, levelNum, levelType, relationID, EventLib4_0,
            EventLib4_1, EventLib4_2, EventLib4_3, TreasureEvent, exTreasureEvent, layerPropId, layerDropId, BuffNum,
            buffRelationID, BuffLib4_0, BuffLib4_1, BuffLib4_2, BuffLib4_3)
};

using HundredTowerLayerDescMgr = KeyedTable<HundredTowerLayerDesc, &HundredTowerLayerDesc::id>;

}  // namespace Brask
