// Damage as a share of hit points, with a cap that buff effects use too.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

class SpellEffectTargetHpRateDamage : public SpellEffectOnTarget {
 public:
  // At most `param4` per mille of the creature's property `param3`, in the kinds of battle that `param10` names.
  static int64_t CheckDmgMax(int64_t dmgValue, const NewSpellEffectDesc& desc, const BattleHero& hero);

  void DoEffectInner(const EffectContext& context, BattleHero& target) const override;
};

}  // namespace Brask
