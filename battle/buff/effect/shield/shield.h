// Shields: pools of points that take damage before the hit points do.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

class BuffEffectShield : public BuffEffectBase {
 public:
  // The record of a change that has been made to the pool. The shield rates may still correct both.
  static Shared<HurtDataOne> MakeShieldData(BattleHero& caster, BattleHero& target, const ISpellObj& spellObj,
                                            int64_t chgShield);

  // The owner of the first live buff of that id which the caster has put on others, or else the caster.
  static BattleHero& GetSpeicalBuffOwener(const BattleObj& battle, BattleHero& caster, int32_t buffId);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
