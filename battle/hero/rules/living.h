// The living friends and enemies of a creature, tested, counted and collected without making a list.
#pragma once

#include "battle/fwd.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/state/battle_obj.h"

namespace Brask::BattleHeroSvc {

// Those of `GetAliveEnemy`, `GetAliveFriend` and `GetAliveFriendNoSelf`.
enum class Living { Enemies, Friends, OtherFriends };

bool IsAmong(Living group, BattleHero& hero, BattleHero& other);

void AppendLiving(Living group, BattleHero& hero, HeroList& list);

// `matches` must not change the battle.
template <class Predicate>
int32_t CountLiving(Living group, BattleHero& hero, Predicate matches) {
  int32_t count = 0;
  for (const auto other : hero.Battle->creatures) {
    if (IsAmong(group, hero, *other) && matches(*other)) ++count;
  }
  return count;
}

template <class Predicate>
bool AnyLiving(Living group, BattleHero& hero, Predicate matches) {
  return CountLiving(group, hero, matches) > 0;
}

inline int32_t CountLiving(Living group, BattleHero& hero) {
  return CountLiving(group, hero, [](const BattleHero&) { return true; });
}

}  // namespace Brask::BattleHeroSvc
