// Revival after death.
#pragma once

#include <string>

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

std::string ToString(const RevivingInfo& info);

// A creature that dies spends a while reviving: idle, unselectable and at 1 hit point. It comes back if a buff then
// heals it on EndReviving. One that loses its revival buff meanwhile stays in that state for good.
class BuffEffectRevive : public BuffEffectBase {
 public:
  static void RevivingStart(BattleHero& hero);
  static void DoRevivingIsFinish(BattleObj& battle, BattleHero& hero);

  // True while the creature is reviving; the lethal change then leaves it 1 hit point.
  static bool ImmuneHurtByReviving(const BattleHero& hero, int64_t& changeHp, int64_t nowHp, HurtDataOne& hurt);

  // False when the target has a revival left: it then loses `hp` here, and is hidden if `hideView` is above 0.
  // `changeHp` becomes -hp either way.
  static bool ImmuneDeadlyByReviving(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                     const SpellCastParam& castParam, int64_t hp, int32_t hideView,
                                     const BattleBuff& buff, int64_t& changeHp);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
