// The buff effect that puts its owner in counted states.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

// Adds up to six states at the row's first run, and takes back those that were accepted.
class BuffEffectSetState : public BuffEffectBase {
 public:
  // Adds one state with all that follows from it. False for an invalid id, and for an enemy's control state on a
  // creature that is immune to control.
  static bool InnerDoAddState(BattleObj& battle, BattleHero& target, BattleHero& caster, HeroStateID id,
                              SpellCastParam& castParam);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
