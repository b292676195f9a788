// Damage that is a share of the target's hit points.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

class SpellEffectTargetHpRateDamage : public SpellEffectOnTarget {
 public:
  // Caps the damage at `param4` per mille of the creature's property `param3`, in the battles that `param10` names.
  static int64_t CheckDmgMax(int64_t dmgValue, const NewSpellEffectDesc& desc, const BattleHero& hero);

  void DoEffectInner(const EffectContext& context, BattleHero& target) const override;
};

}  // namespace Brask
