// What treasures and their gems add to a hero and to its side.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct TreasureGemPropAtEndInfo;
struct TreasureInfo;
struct TreasureLineUpData;
struct TreasurePropData;

namespace HeroTreasurePart {

// From the treasures that the player owns, and from those taken into battle.
void AddTreasureCommonProp(const HeroInfo& heroInfo, HeroProp& heroProp, const TreasurePropData& propData);
void AddTreasureLineUpProp(const HeroInfo& heroInfo, HeroProp& heroProp, const TreasureLineUpData& lineupTreasure);

// Builds the side's `GemPropAtEnd` anew. `pvpOrPve` is 2 in a battle between players, else 1.
void FillTreasureInfo(TreasureInfo& info, int32_t pvpOrPve);

// Sets each side's bonuses against what the other takes away, and gives both sides the buff ids of either.
void UpdateAllSideAddPropEnd(TreasureGemPropAtEndInfo& sideA, TreasureGemPropAtEndInfo& sideB);

}  // namespace HeroTreasurePart
}  // namespace Brask
