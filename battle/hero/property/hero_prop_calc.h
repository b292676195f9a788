// A hero's properties and power, from its stored progression.
#pragma once

#include <map>

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"
#include "battle/host/record/vocabulary.h"

namespace Brask {

struct CommanderTree;
struct DBCommander;
struct DBMilitaryUpForAllInfo;
struct DBWakeUpForAllInfo;
struct ProfessionTreeInfo;
struct TreasureLineUpData;
struct TreasurePropData;

namespace CalculatePlayerPropUtils {

// The three are called in this order. `spells` holds ids and levels. The last is false when the hero has no row.
void AddSpellPower(HeroProp& heroProp, const std::vector<IDValue32>& spells);
void AddLineupPropData(const HeroInfo& heroInfo, HeroProp& heroProp, Ptr<const TreasureLineUpData> lineupTreasure,
                       Ptr<const DBCommander> commander, Ptr<const CommanderTree> commanderTree,
                       Ptr<const std::map<RaceType, int32_t>> raceNumMap, Ptr<const std::vector<IDValue32>> arenaProps);
bool CalculateHeroProp(const HeroInfo& heroInfo, HeroProp& heroProp, Ptr<const TreasurePropData> propData,
                       Ptr<const ProfessionTreeInfo> treeInfo, Ptr<const DBWakeUpForAllInfo> wakeUpInfo,
                       Ptr<const DBMilitaryUpForAllInfo> mililatyInfo, int32_t blessLevel,
                       const std::vector<int32_t>& honorWallIds, int32_t honorWallLevel,
                       const std::vector<int32_t>& ExHonorWallIds);

// Leaves out the systems whose bits are set: 1 equipment, 8 the treasures' common properties, 16 the profession tree.
// It never blocks the public speed.
bool CalculateHeroPropNoSys(const HeroInfo& heroInfo, HeroProp& heroProp, Ptr<const TreasurePropData> propData,
                            Ptr<const ProfessionTreeInfo> treeInfo, const DBWakeUpForAllInfo& allwakeups,
                            const DBMilitaryUpForAllInfo& militaryInfo, int32_t blessLevel, int32_t system,
                            const std::vector<int32_t>& honorWallIds, int32_t honorWallLevel,
                            const std::vector<int32_t>& ExHonorWallIds);

// Scales the five properties that the set's enhancement slots name.
void CalcHeroPropEnhance(HeroProp& heroProp);
void CalcHeroPropEnhanceOne(HeroProp& heroProp, int64_t propId, int64_t incRate);

int64_t CalculateHeroPower(const HeroProp& heroProp);

// The end of every calculation: full hit points, the power, and the maximum of energy and, if wanted, of anger.
void FinishProps(HeroProp& heroProp, bool withAnger);

}  // namespace CalculatePlayerPropUtils
}  // namespace Brask
