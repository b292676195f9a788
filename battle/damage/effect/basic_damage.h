// The damage effect of most spells.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

// Damage at a fixed rate, which may be shared among the targets, capped, and turned into a heal for the caster.
class SpellEffectDamage : public SpellEffectOnTarget {
 public:
  // A cap as a share, per mille, of the caster's attack.
  static int64_t GetDamageMaxByPropRate(const BattleHero& caster, int32_t rate);

  // How the view shows the number.
  static int32_t GetDmgTipType(SpellDamageType damageType);

  void DoEffectInner(const EffectContext& context, BattleHero& target) const override;
};

}  // namespace Brask
