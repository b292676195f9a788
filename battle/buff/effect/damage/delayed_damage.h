// Damage that is put off and dealt over time.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

class BuffEffectDelayDmgAdd : public BuffEffectBase {
 public:
  // Takes the deferred share out of the hit.
  static void DoReduceDamage(BattleObj& battle, BattleHero& target, HurtDataOne& hurt);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
