// A hero's races, and their counts over a side.
#pragma once

#include <map>

#include "battle/fwd.h"
#include "battle/host/record/vocabulary.h"

namespace Brask {

namespace CalculatePlayerPropUtils {

void AddAllRaceNum(std::map<RaceType, int32_t>& raceNumMap, RaceType raceType);
std::vector<RaceType> GetSubraceList(int32_t descId, int32_t level, int32_t awakeSubrace);

}  // namespace CalculatePlayerPropUtils
}  // namespace Brask
