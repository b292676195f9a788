// What treasures and their gems add to a side.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct TreasureGemPropAtEndInfo;
struct TreasureInfo;

namespace HeroTreasurePart {

// Builds the side's `GemPropAtEnd` anew. `pvpOrPve` is 2 in a battle between players, else 1.
void FillTreasureInfo(TreasureInfo& info, int32_t pvpOrPve);

// Sets each side's bonuses against what the other takes away.
void UpdateAllSideAddPropEnd(TreasureGemPropAtEndInfo& sideA, TreasureGemPropAtEndInfo& sideB);

}  // namespace HeroTreasurePart
}  // namespace Brask
