// The boss event.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// One issue of a season.
struct NewBossChapterDesc {
  // The leading key. Group with a season alone gives its issues in ascending order.
  int32_t season = 0;
  int32_t issue = 0;
  // The three times are texts, so they must be parsed before they can be compared as moments.
  std::string startTime;
  std::string endTime;
  std::string rewardTime;
  std::array<int32_t, 4> weeklyReset{};
  int32_t rankId = 0;
  std::array<int32_t, 4> addSpellId{};
  std::array<int32_t, 4> addSpellLevel{};
  std::array<int32_t, 4> addBuffId{};
  std::array<int32_t, 4> addBuffLevel{};
  std::array<int32_t, 8> eliteHero{};

  // Columns are matched by position. CheckColumns compares widths but not titles, so swapping two
  // int32_t names here would load without complaint and exchange their values.
  BRASK_ROW(NewBossChapterDesc, season, issue, startTime, endTime, rewardTime, weeklyReset, rankId, addSpellId,
            addSpellLevel, addBuffId, addBuffLevel, eliteHero)
};

using NewBossChapterDescMgr = KeyedTable<NewBossChapterDesc, &NewBossChapterDesc::season, &NewBossChapterDesc::issue>;

// The stages of one round of a season.
struct NewBossMainlandDesc {
  struct Mainlandinfo {
    int32_t Id = 0;
    std::array<int32_t, 32> prop{};

    BRASK_COLUMNS(Id, prop)
  };

  // Rows sort by season and then by round: (1,2) comes before (2,1), since the second key counts
  // only where the first is equal.
  int32_t season = 0;
  int32_t round = 0;
  // Each entry has 1 + 32 numbers, so this member alone makes 4 * 33 = 132 values of the row.
  std::array<Mainlandinfo, 4> mainlandinfo{};

  BRASK_ROW(NewBossMainlandDesc, season, round, mainlandinfo)
};

using NewBossMainlandDescMgr =
    KeyedTable<NewBossMainlandDesc, &NewBossMainlandDesc::season, &NewBossMainlandDesc::round>;

// The attempts, resets and tickets of one kind of boss stage.
struct BossCommonParamDesc {
  struct AddDropPro {
    int32_t Type = 0;
    int32_t Id = 0;

    BRASK_COLUMNS(Type, Id)
  };

  int32_t mainLandType = 0;
  int32_t mainLandSubType = 0;
  int32_t enterSysId = 0;
  int32_t initTimes = 0;
  int32_t dailyTimes = 0;
  int32_t beforeResetTime = 0;
  std::array<int32_t, 4> resetWeek{};
  int32_t maxTimes = 0;
  int32_t maxBuyTimes = 0;
  int32_t descMaxChangeTime = 0;
  int32_t ticketId = 0;
  int32_t ticketRate = 0;
  int32_t onceAddPro = 0;
  std::array<AddDropPro, 2> addDropPro{};

  // A new member must be listed here too, at its place in the file; one left out keeps its default
  // of 0 after a load.
  BRASK_ROW(BossCommonParamDesc, mainLandType, mainLandSubType, enterSysId, initTimes, dailyTimes, beforeResetTime,
            resetWeek, maxTimes, maxBuyTimes, descMaxChangeTime, ticketId, ticketRate, onceAddPro, addDropPro)
};

using BossCommonParamDescMgr =
    KeyedTable<BossCommonParamDesc, &BossCommonParamDesc::mainLandType, &BossCommonParamDesc::mainLandSubType>;

// A weekly reward for damage dealt.
struct BossWeeklyRewardsDesc {
  int32_t id = 0;
  int32_t index = 0;
  // This has 64 bits, while exDamageHp has 32 and so ends at 2147483647. Widths are checked on
  // load, so changing either type needs files written to match.
  int64_t damageHp = 0;
  int32_t openNext = 0;
  std::string mailTitle;
  std::string mailContent;
  int32_t dropId = 0;
  int32_t doubleReward = 0;
  int32_t exDamageHp = 0;
  int32_t exDropId = 0;

  BRASK_ROW(BossWeeklyRewardsDesc, id, index, damageHp, openNext, mailTitle, mailContent, dropId, doubleReward,
            exDamageHp, exDropId)
};

using BossWeeklyRewardsDescMgr =
    KeyedTable<BossWeeklyRewardsDesc, &BossWeeklyRewardsDesc::id, &BossWeeklyRewardsDesc::index>;

}  // namespace Brask
