// The target filters that do more than sort: they draw, remove, add, or try the spell out.
#pragma once

#include "battle/fwd.h"

namespace Brask::TargetFilterSvc {

// One draw fewer than there are creatures.
void FilterRandom(BattleHero& caster, HeroList& list);
// One draw for each creature; those with the buff come first.
void FilterHasBuffNoneRandom(BattleHero& caster, HeroList& list, int32_t buffId);
// As `ShieldCompare`, then shuffled when nobody has a shield.
void ShieldMoreAndNoneShieldRandom(BattleHero& caster, HeroList& list, bool leastFirst);

// Keeps those on the caster's line, which the caster itself is not.
void FilterSameRowHero(const BattleHero& caster, HeroList& list);
// Removes those that cannot be moved, and puts heroes first.
void FilterImmuneMoveSate(HeroList& list);
// Removes those in the state.
void FilterHeroState(HeroList& list, const BattleHero& caster, int32_t stateId);
// Keeps those with the id; without any, puts heroes first, the fewest hit points first.
void FilterDescIdTargetOrHpLose(HeroList& list, int32_t descId);
// Appends the friendly summons of the first creature with the id.
void FilterCanSelectCasterShadow(HeroList& list, int32_t descId);

// Keeps only the first creature at which the spell would hit the most, unless it would hit nobody.
void FilterTestAreaTargetMore(BattleHero& caster, HeroList& list, Ptr<ISpellObj> spellObj);
// Uses up a cast sequence number.
int32_t GetTestAreaTargetNumBySelectTarget(BattleHero& caster, const BattleHero& target, BattleSpell& spell);

// Replaces the list with a probe in the best of that many directions, or with nothing. The next call moves the probe.
// A negative number tests the list's own creatures instead.
void FilterDirectionByCaster(BattleHero& caster, Ptr<ISpellObj> spellObj, HeroList& list, int32_t directions);

}  // namespace Brask::TargetFilterSvc
