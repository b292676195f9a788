// The effect that puts a buff on a creature, and the entry through which every rule adds a buff by id.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

class SpellEffectAddBuff : public SpellEffectOnTarget {
 public:
  // Gives the buff that received the layers, which may have ended already, or none when it was refused. A level
  // without a row falls back to the next lower one. A duration of 0 takes the row's own, and -1 is endless.
  // A dead target is not refused. `castParam` is required: without one an error is logged.
  static Shared<BattleBuff> AddBuff(BattleObj& battle, BattleHero& caster, BattleHero& target, int32_t buffId,
                                    int32_t buffLevel, int32_t addLayer, int32_t duration,
                                    Ptr<SpellCastParam> castParam, int32_t hitIdx);

  // Replaces `newCaster` with the creature that a row's `param7` credits with the buff, which may be none.
  static void MaybeChangeCasterByParam7(int32_t p7, Ptr<BattleHero>& newCaster, const SpellCastParam& castParam,
                                        BattleHero& caster, BattleHero& target);

  void DoEffectInner(const EffectContext& context, BattleHero& target) const override;
};

}  // namespace Brask
