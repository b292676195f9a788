// Moving a creature to another side for good.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

class SpellEffectChangeHeroSide : public SpellEffectOnTarget {
 public:
  // Nothing when it fights for that side already. Its `initSide` stays, and the new creator does not list it.
  static void ChangeHeroSide(BattleObj& battle, BattleHero& newCreator, BattleHero& hero, int32_t newSide);

  void DoEffectInner(const EffectContext& context, BattleHero& target) const override;
};

}  // namespace Brask
