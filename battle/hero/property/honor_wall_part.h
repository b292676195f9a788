// What the honour wall adds to a hero.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace HonorWallPart {

// The honours that are usable in this kind of battle; `type` 0 keeps those that are usable in every kind.
std::vector<int32_t> GetHonorWallIdByTypes(const std::vector<int32_t>& honorWallIds, int32_t type, int32_t isShow);

// The honours that count in a battle, and those with an extra reward there. `type` is 2 between players, else 1.
std::vector<int32_t> GetHonorWallIds(const std::vector<int32_t>& honorWallIds, int32_t type, int32_t mainlandType,
                                     int32_t subType);
std::vector<int32_t> GetHonorWallEXIdsInBattle(const std::vector<int32_t>& honorWallIds, int32_t type,
                                               int32_t mainlandType, int32_t subType);

}  // namespace HonorWallPart
}  // namespace Brask
