// What the hero atlas and the main city's institute add to a hero. An `institute` lists skill ids and levels; only
// the skills of the hero's race count. Battles do not apply the institute.
#pragma once

#include "battle/hero/property/prop_list.h"

namespace Brask {

struct HeroDesc;

namespace HeroAtlasPart {

// The atlas has its place in the calculation, but gives no properties.
inline void GetHeroAtlasProp(const HeroDesc&, const HeroInfo&, HeroProp&) {}

std::vector<int32_t> GetHeroInstituteSkillIds(const HeroDesc& desc);
std::vector<IDValue32IL> GetHeroInstituteAddSpell(const HeroDesc& desc, const std::vector<IDValue32>& institute);

// Those of the skills, then those of the level that their experience reaches.
PropList GetHeroInstituteAddProp(const HeroDesc& desc, const std::vector<IDValue32>& institute);
void AddHeroInstituteProp(const HeroDesc& desc, HeroProp& heroProp, const std::vector<IDValue32>& institute);

}  // namespace HeroAtlasPart
}  // namespace Brask
