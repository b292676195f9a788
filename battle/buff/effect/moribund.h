// Fighting on for a while at the edge of death.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

class BuffEffectMoribundInfo : public BuffEffectBase {
 public:
  static void MoribundStart(BattleHero& hero);
  static void DoMoribundIsFinish(BattleObj& battle, BattleHero& hero);

  // The lethal change, or near death one that leaves 1 hit point and does not count as deadly.
  static int64_t ImmuneHurtByMoribund(const BattleHero& hero, int64_t changeHp, int64_t nowHp, HurtDataOne& hurt,
                                      bool& isDeadlyHit);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
