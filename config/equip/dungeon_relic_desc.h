// The relics found in dungeons.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// The effect of a relic at one level.
struct DungeonRelicEffectDesc {
  int32_t reclicType = 0;
  int32_t level = 0;
  int32_t relicClass = 0;
  int32_t targetHero = 0;  // A description id; this hero is chosen and gets newSpellId as its manual spell.
  int32_t oldSpellId = 0;
  int32_t newSpellId = 0;
  int32_t mainlandType = 0;
  std::string name;
  int32_t heroRange = 0;  // 1 chooses the relic's owner alone.
  int32_t saintstatuetype = 0;
  int32_t raceType = 0;  // This and the next three choose heroes; 0 matches any.
  int32_t rowType = 0;   // The hero's line.
  int32_t profType = 0;
  int32_t rangeType = 0;
  int32_t linkRace = 0;    // The properties apply once for each hero of this race...
  int32_t linkWinMax = 0;  // ...and for each win up to this many; once if both are below 1.
  int32_t buffID = 0;
  int32_t upgradeBuffId = 0;  // Above 0: the buff is given last, a level higher beside this buff.
  int32_t buffLevel = 0;
  int32_t buffTime = 0;
  int32_t ListenParam = 0;            // Acts 1: on a kill; 2: on an own death; 3: on the win; otherwise at once.
  int32_t ChooseRange = 0;            // A later action reaches 0: all heroes; 1: the one that caused it.
  int32_t AddHpByRate = 0;            // Per mille of maximum hit points.
  std::array<int32_t, 4> propType{};  // Ends at the first type below 1.
  std::array<int32_t, 4> propValue{};

  BRASK_ROW(DungeonRelicEffectDesc, reclicType, level, relicClass, targetHero, oldSpellId, newSpellId, mainlandType,
            name, heroRange, saintstatuetype, raceType, rowType, profType, rangeType, linkRace, linkWinMax, buffID,
            upgradeBuffId, buffLevel, buffTime, ListenParam, ChooseRange, AddHpByRate, Interleaved(propType, propValue))
};

using DungeonRelicEffectDescMgr =
    KeyedTable<DungeonRelicEffectDesc, &DungeonRelicEffectDesc::reclicType, &DungeonRelicEffectDesc::level>;

}  // namespace Brask
