// The counted states of a creature, and what they allow.
#pragma once

#include "battle/fwd.h"

namespace Brask::HeroStateSvc {

bool IsInState(const BattleHero& hero, HeroStateID id);
bool AddState(BattleHero& hero, HeroStateID id);
bool IsInControlState(const BattleHero& hero);
bool CanSelected(const BattleHero& hero);

}  // namespace Brask::HeroStateSvc
