/*
 * Tests whether one creature belongs to a group as seen from another, and collects such creatures
 * in the order of the battle's creature list.
 */
#include "battle/hero/rules/living.h"

#include "battle/ai/select/target_select.h"
#include "battle/hero/rules/hero_queries.h"

namespace Brask::BattleHeroSvc {

bool IsAmong(Living group, BattleHero& hero, BattleHero& other) {
  // Moribund creatures are asked for only when `hero` passes `CheckCastSpell`, and not for
  // `OtherFriends`.
  const bool withMoribund = group != Living::OtherFriends && CheckCastSpell(hero);
  return AIHeroTargetSelect::IsNearHero(hero, other, /*isEnemy=*/group == Living::Enemies, /*isAlive=*/true,
                                        withMoribund,
                                        /*includeSelf=*/group == Living::Friends);
}

void AppendLiving(Living group, BattleHero& hero, HeroList& list) {
  for (const auto other : hero.Battle->creatures) {
    if (IsAmong(group, hero, *other)) list.push_back(other);
  }
}

}  // namespace Brask::BattleHeroSvc
