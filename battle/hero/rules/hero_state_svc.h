// The counted states of a creature, and what they allow. Whoever raises a counter lowers it once; invalid ids are
// ignored.
#pragma once

#include "battle/fwd.h"
#include "battle/hero/state/hero_enums.h"

namespace Brask::HeroStateSvc {

constexpr bool IsValidID(HeroStateID id) { return id > HeroStateID::None && id < HeroStateID::Max; }

bool IsInState(const BattleHero& hero, HeroStateID id);
bool AddState(BattleHero& hero, HeroStateID id);
void SubState(BattleHero& hero, HeroStateID id);

// Ends the state whatever its count, without the notices and the recomputation that follow the last `SubState`.
void ClearState(BattleHero& hero, HeroStateID id);

bool IsControlState(HeroStateID id);
bool IsInterruptSpellState(HeroStateID id);

// Fear is a control state, but does not count here.
bool IsInControlState(const BattleHero& hero);
bool IsInNoMoveState(const BattleHero& hero);
bool IsInNoSpellState(const BattleHero& hero);
bool IsInImmuneDamageState(const BattleHero& hero);

bool CanSelected(const BattleHero& hero);
bool CanSelectedMoribund(const BattleHero& hero);
bool CanSelectedWithStealth(const BattleHero& hero, Ptr<const BattleHero> caster);

// Without a spell: whether it may cast at all.
bool CanCastSpellAction(const BattleHero& hero, Ptr<const BattleSpell> spell);

// With `checkSuper`, a creature whose spell freezes the others is immune too.
bool ImmuneBeControlled(const BattleHero& hero, bool checkSuper);

// Not pure queries: an immunity by buff tag raises a buff event.
bool ImmuneBeForceMove(BattleHero& hero);
bool ImmuneBeDown(BattleHero& hero);

}  // namespace Brask::HeroStateSvc
