// A hero's races, and their counts over a side.
#pragma once

#include <map>

#include "battle/fwd.h"
#include "battle/host/record/vocabulary.h"

namespace Brask {

struct HeroSubraceDesc;

namespace CalculatePlayerPropUtils {

// Only the first three races are counted; a time traveller counts as each of them.
void AddAllRaceNum(std::map<RaceType, int32_t>& raceNumMap, RaceType raceType);
void AddOneRaceType(std::map<RaceType, int32_t>& raceNumMap, RaceType raceType);

std::vector<RaceType> GetSubraceList(int32_t descId, int32_t level, int32_t awakeSubrace);
void CheckAddSubrace(const HeroSubraceDesc& desc, std::vector<RaceType>& subraceList, int32_t level,
                     int32_t awakeSubrace);

// Whether bit number `subType` is set.
bool CheckAwakeSubrace(int32_t subType, int32_t awakeSubrace);

}  // namespace CalculatePlayerPropUtils
}  // namespace Brask
