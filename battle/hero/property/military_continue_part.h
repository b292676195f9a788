// What military rank skills add to a hero and to its side.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask {

struct BattleSideInfo;
struct DBHero;
struct DBMilitaryUpForAllInfo;
struct TreasureInfo;

namespace HeroMilitaryContinuePart {

// Rebuilds the marks that say which of the side's heroes stand in the line-up and which assist.
void UpdateSideMilitaryAllInfo(const BattleSideInfo& sideInfo, DBMilitaryUpForAllInfo& militaryAll);

// `pvpOrPve` is 2 in a battle between players, else 1.
void FillmilitaryInfo(TreasureInfo& info, const DBMilitaryUpForAllInfo& militaryAll, int32_t pvpOrPve);

// Spell ids and levels.
std::vector<IDValue32> GetHeroAllMilitarySpell(const HeroInfo& heroInfo);
int32_t GetHeroAllMilitarySpellCount(const DBHero& hero);

}  // namespace HeroMilitaryContinuePart
}  // namespace Brask
