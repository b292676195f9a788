// What the honour wall adds to a hero. The filters keep the order of the ids, and log and drop one without a row.
#pragma once

#include "battle/hero/property/prop_list.h"

namespace Brask {

struct HeroDesc;

namespace HonorWallPart {

// `type` is 2 between players and 1 in other battles; 0 keeps the honours that are usable in every kind. With `isShow`
// 1, those that are tied to a kind of stage are dropped.
std::vector<int32_t> GetHonorWallIdByTypes(const std::vector<int32_t>& honorWallIds, int32_t type, int32_t isShow);
std::vector<int32_t> GetHonorWallIdByMainland(const std::vector<int32_t>& honorWallIds, int32_t mainlandType,
                                              int32_t subType);

// The honours that count in a battle, and those with an extra rate there.
std::vector<int32_t> GetHonorWallIds(const std::vector<int32_t>& honorWallIds, int32_t type, int32_t mainlandType,
                                     int32_t subType);
std::vector<int32_t> GetHonorWallEXIdsInBattle(const std::vector<int32_t>& honorWallIds, int32_t mainlandType,
                                               int32_t subType);

// The race bonus of the wall's level, then the honours.
void CalcHonorWallProp(const HeroInfo& heroInfo, HeroProp& heroProp, const std::vector<int32_t>& honorWallIds,
                       const std::vector<int32_t>& ExHonorWallIds, int32_t honorWallLevel, const HeroDesc& heroDesc);

// A hero without a row is logged, and passes every filter.
PropList GetHonorWallAddProp(const HeroInfo& heroInfo, const std::vector<int32_t>& honorIds,
                             const std::vector<int32_t>& exHonorIds);

}  // namespace HonorWallPart
}  // namespace Brask
