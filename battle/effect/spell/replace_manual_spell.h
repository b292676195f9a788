// The effect that swaps a creature's manual spell for another.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

class SpellEffectReplaceManualSpell : public SpellEffectOnTarget {
 public:
  // A spell that the creature lacks is added at the level of the old one.
  static void ReplaceManualSpell(BattleObj& battle, BattleHero& hero, int32_t spellId);

  void DoEffectInner(const EffectContext& context, BattleHero& target) const override;
};

}  // namespace Brask
