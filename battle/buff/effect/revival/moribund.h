// Fighting on for a while at the edge of death.
#pragma once

#include <string>

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

std::string ToString(const MoribundInfo& info);

// A creature that dies fights on at 1 hit point, beyond healing. It comes back if it has a comeback left and a buff
// heals it on MoribundFinished. One that loses its near-death buff meanwhile stays in that state for good.
class BuffEffectMoribundInfo : public BuffEffectBase {
 public:
  static void MoribundStart(BattleHero& hero);
  static void DoMoribundIsFinish(BattleObj& battle, BattleHero& hero);

  // The lethal change, or near death one that leaves 1 hit point and does not count as deadly.
  static int64_t ImmuneHurtByMoribund(const BattleHero& hero, int64_t changeHp, int64_t nowHp, HurtDataOne& hurt,
                                      bool& isDeadlyHit);

  // False when the target has a near-death record: it then loses all hit points here, and is hidden if `hideView`
  // is above 0. `changeHp` becomes -hp either way.
  static bool ImmuneDeadlyByMoribund(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                     const SpellCastParam& castParam, int64_t hp, int32_t hideView,
                                     const BattleBuff& buff, int64_t& changeHp);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
