// What military rank skills add to a hero and to its side.
#pragma once

#include "battle/hero/property/prop_list.h"

namespace Brask {

struct BattleSideInfo;
struct DBHero;
struct DBMilitaryUpForAllInfo;
struct TreasureInfo;

namespace HeroMilitaryContinuePart {

// Rebuilds the marks that say which of the side's heroes stand in the line-up and which assist: in place, or in a copy.
void UpdateSideMilitaryAllInfo(const BattleSideInfo& sideInfo, DBMilitaryUpForAllInfo& militaryAll);
DBMilitaryUpForAllInfo UpdateSideMilitaryAllInfo(const std::vector<HeroInfo>& heros,
                                                 const std::vector<HeroInfo>& astHeros,
                                                 DBMilitaryUpForAllInfo militaryAll);

// The plain properties that the side's skills give one hero. The set keeps the list for the hero's summons, in place
// of that of the wake-up potentials. A hero without a row is logged, and gets what is meant for every profession.
void CalcMilitaryAllProp(const HeroInfo& heroInfo, HeroProp& heroProp, const DBMilitaryUpForAllInfo& militaryAll);
PropList GetMilitaryAllAddProp(const HeroInfo& heroInfo, const DBMilitaryUpForAllInfo& militaryAll);

// Adds the bonuses that come with a buff to those of the gems. `pvpOrPve` is 2 in a battle between players, else 1.
void FillmilitaryInfo(TreasureInfo& info, const DBMilitaryUpForAllInfo& militaryAll, int32_t pvpOrPve);

// The ids and levels of the spells that it has as an aid, and how often it may cast them.
std::vector<IDValue32> GetHeroAllMilitarySpell(const HeroInfo& heroInfo);
int32_t GetHeroAllMilitarySpellCount(const DBHero& hero);

}  // namespace HeroMilitaryContinuePart
}  // namespace Brask
