// What star talents add to a hero, or to a monster that stands for one.
#pragma once

#include "battle/hero/property/prop_list.h"
#include "config/hero/hero_star_desc.h"

namespace Brask {

struct DBHero;

namespace HeroStarTenlentPart {

// By ascending talent. One learned talent with `ActReplace` switches all that allow it to their other effects.
std::vector<HeroStarTalent::TalentEffect> GetActiveEffects(const DBHero& hero);

void CalcStarTenlentProp(const HeroInfo& heroInfo, HeroProp& heroProp);
PropList GetHeroTanlentAddProp(const HeroInfo& heroInfo);

// Every talent up to the step, at its highest level.
void CalcStarTenlentPropMonstor(HeroProp& heroProp, int32_t heroId, int32_t starTalentStep);
PropList GetHeroTanlentPropMonstor(int32_t descId, int32_t starTalentStep);

}  // namespace HeroStarTenlentPart
}  // namespace Brask
