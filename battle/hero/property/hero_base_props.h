// What a hero has by its row, level, stars, rank and profession.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct DBHero;
struct HeroDesc;
struct ProfessionTreeInfo;

namespace CalculatePlayerPropUtils {

// Adds the base values with their growth. False when the hero has no row.
bool CalculateHeroProp(const DBHero& hero, HeroProp& heroProp);

// The first properties grow, by `growth` * `starGrowth` / 1,000,000; the second ones are fixed. Other ids give 0.
int32_t GetHeroBaseFirstProp(CSPropIDType propId, const HeroDesc& heroConfig, int64_t& growth);
int32_t GetHeroBaseSecondProp(CSPropIDType propId, const HeroDesc& heroConfig);
void SetPlayerHeroFirstBaseProp(CSPropIDType propId, HeroProp& heroProp, const HeroDesc& desc, int64_t starGrowth);
void SetPlayerHeroSecBaseProp(CSPropIDType propId, HeroProp& heroProp, const HeroDesc& desc);

// The further growth of a super-evolved hero.
void CalcHeroSuperLevelAddProp(const DBHero& hero, HeroProp& heroProp);
void SetHeroSuperEvolveProp(CSPropIDType propId, HeroProp& heroProp, const HeroDesc& desc, int32_t starGrowth);

}  // namespace CalculatePlayerPropUtils

namespace HeroSelfPartPropUtils {

// The place for properties that are one hero's own. No hero has any at present.
inline void GetHeroSelfAddProp(const HeroDesc&, const DBHero&, HeroProp&) {}

void AddProfessionTreeProp(int32_t profType, HeroProp& heroProp, const ProfessionTreeInfo& treeInfo);

}  // namespace HeroSelfPartPropUtils
}  // namespace Brask
