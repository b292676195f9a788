// Revival after death.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

class BuffEffectRevive : public BuffEffectBase {
 public:
  static void RevivingStart(BattleHero& hero);
  static void DoRevivingIsFinish(BattleObj& battle, BattleHero& hero);

  // True while the creature is reviving; the lethal change then leaves it 1 hit point.
  static bool ImmuneHurtByReviving(const BattleHero& hero, int64_t& changeHp, int64_t nowHp, HurtDataOne& hurt);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
