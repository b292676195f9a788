// Finding a creature's friends and enemies.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleHeroSvc {

bool CheckIsFriend(const BattleHero& a, const BattleHero& b);

// Both leave out the creature itself; the first also leaves out those near death.
HeroList GetAliveFriendNoSelf(BattleObj& battle, BattleHero& hero);
HeroList GetAliveFriendBeMoribund(BattleObj& battle, BattleHero& hero, bool canSelectMoribund);

}  // namespace Brask::BattleHeroSvc
