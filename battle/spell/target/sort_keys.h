// Sorting creatures by keys: SortBy(list, HeroesFirst, BattleHeroExt::GetHp). A key is a function of a creature.
#pragma once

#include "battle/hero/state/battle_hero.h"
#include "core/containers/list_sort.h"

namespace Brask::TargetFilterSvc {

// Ascending by the first key, then by the next. The sort is unstable, so creatures with equal keys may change places.
template <class... Keys>
void SortBy(HeroList& list, Keys... keys) {
  ListSort(list, [&](Ptr<BattleHero> a, Ptr<BattleHero> b) {
    int32_t order = 0;
    ((order = order != 0 ? order : Compare(keys(*a), keys(*b))), ...);
    return order;
  });
}

// The key in descending order.
template <class Key>
constexpr auto Most(Key key) {
  return [key](const BattleHero& hero) { return ~static_cast<int64_t>(key(hero)); };
}

// Those that pass the test before the others, and after them.
template <class Test>
constexpr auto First(Test test) {
  return [test](const BattleHero& hero) { return !test(hero); };
}

template <class Test>
constexpr auto Last(Test test) {
  return [test](const BattleHero& hero) { return static_cast<bool>(test(hero)); };
}

// The key, or one that is equal for all.
template <class Key>
constexpr auto OnlyIf(bool wanted, Key key) {
  return [wanted, key](const BattleHero& hero) { return wanted ? static_cast<int64_t>(key(hero)) : 0; };
}

inline bool IsHero(const BattleHero& hero) { return hero.heroType == HeroType::Hero; }
inline bool HeroesFirst(const BattleHero& hero) { return !IsHero(hero); }

}  // namespace Brask::TargetFilterSvc
