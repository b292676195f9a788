// The buffs and events of the hundred-tower mode.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// A step of a buff group: what side A's line-up must hold, and the buffs that it then gets.
struct HundredTowerBuffLibDesc {
  struct HTAddBuff {
    int32_t BuffId = 0;  // Below 1 gives nothing.
    int32_t layer = 0;
    int32_t heroType = 0;  // Given to 1: everyone; 2: the race param; 3: the profession param.
    int32_t param = 0;

    BRASK_COLUMNS(BuffId, layer, heroType, param)
  };

  int32_t groupId = 0;
  int32_t index = 0;  // The last step met before the first unmet one applies.
  int32_t race = 0;
  int32_t raceCount = 0;  // The fewest heroes of that race.
  int32_t prof = 0;
  int32_t profCount = 0;  // The fewest heroes of that profession.
  int32_t profs = 0;      // The fewest distinct professions.
  std::array<HTAddBuff, 2> hTAddBuff{};

  BRASK_ROW(HundredTowerBuffLibDesc, groupId, index, race, raceCount, prof, profCount, profs,
            Titled("HTAddBuff", hTAddBuff))
};

using HundredTowerBuffLibDescMgr =
    KeyedTable<HundredTowerBuffLibDesc, &HundredTowerBuffLibDesc::groupId, &HundredTowerBuffLibDesc::index>;

// An event.
struct HundredTowerEventDesc {
  int32_t eventId = 0;
  int32_t eventtype = 0;
  std::array<int32_t, 4> eventParam{};
  int32_t rewardType = 0;
  int32_t rewarId = 0;
  int32_t exDropId = 0;

  BRASK_ROW(HundredTowerEventDesc, eventId, eventtype, eventParam, rewardType, rewarId, exDropId)
};

using HundredTowerEventDescMgr = KeyedTable<HundredTowerEventDesc, &HundredTowerEventDesc::eventId>;

// A weighted entry of an event library.
struct HundredTowerEventLibDesc {
  int32_t libId = 0;
  int32_t index = 0;
  std::string desc;
  int32_t weight = 0;
  std::array<int32_t, 4> specialIssue{};
  std::array<int32_t, 4> specialChapter{};
  std::array<int32_t, 4> specialLayer{};
  int32_t eventId = 0;

  BRASK_ROW(HundredTowerEventLibDesc, libId, index, desc, weight, specialIssue, specialChapter, specialLayer, eventId)
};

using HundredTowerEventLibDescMgr =
    KeyedTable<HundredTowerEventLibDesc, &HundredTowerEventLibDesc::libId, &HundredTowerEventLibDesc::index>;

}  // namespace Brask
