// Filing a new creature into the battle.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleControl {

// Called once for each creature, right after its creation. The order of these calls is the order of every list.
void HeroEnterMap(BattleObj& battle, BattleHero& hero);

// Whether the creature gets a fight record of its own.
bool CheckHeroNeddStats(const BattleHero& hero);

// The list, besides `creatures`, that a creature other than a commander leaves when it dies: the magic fields, or the
// list of its side. None for a side without a list.
Ptr<HeroList> WorkingListOf(BattleObj& battle, const BattleHero& hero);

}  // namespace Brask::BattleControl
