// Body units: the extra targets that make up a large creature. They are listed only in their owner's `Body`.
#pragma once

#include "battle/fwd.h"

namespace Brask::HeroBodyManager {

inline constexpr int32_t BodyUnitDescId = 9999;

bool IsBigBodySummon(const BattleHero& hero);

// Nothing when the owner has body units already, or is one.
void AddBodyUnit(BattleObj& battle, BattleHero& own, int32_t bodyCount);

// The body units of the listed creatures, which callers add to the length of the list.
int32_t FilterHeroListBodyCount(const HeroList& heroList);

// 0 unless the row counts body units.
int32_t FilterHeroListBodyCount(const HeroList& heroList, const NewSpellEffectDesc& desc);

}  // namespace Brask::HeroBodyManager
