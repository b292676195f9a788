// Buff effects that fill a bonus into each damage spell of their owner, just before it is cast.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/damage/state/damage_enums.h"

namespace Brask {

// Keeps one record on the owner for each buff. The cast spends its uses and removes the buff after the last.
class BuffEffectPreCastBonus : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const final;
  void RemoveEffectInner(const BuffEffectContext& context) const final;

 private:
  virtual CastDealType DealType() const = 0;
};

// Each creature that the cast hurts gets a buff, once.
class BuffEffectDmgSpellHurtAddBuff : public BuffEffectPreCastBonus {
 public:
  static void CastDealDmgSpell(BattleHero& caster, BattleSpell& spell, DmgSpellCastDealInfo& info,
                               SpellTransParam& transParam);

 private:
  CastDealType DealType() const override { return CastDealType::hurtAddBuff; }
};

// More damage, and for a normal attack a higher critical rate too.
class BuffEffectXLZLEffectA : public BuffEffectPreCastBonus {
 public:
  static void CastDealDmgSpell(BattleHero& caster, BattleSpell& spell, DmgSpellCastDealInfo& info,
                               SpellTransParam& transParam);

 private:
  CastDealType DealType() const override { return CastDealType::XLZLEffectA; }
};

// Life steal against the targets that meet a condition.
class BuffEffectXLZLEffectB : public BuffEffectPreCastBonus {
 public:
  static void CastDealDmgSpell(BattleHero& caster, BattleSpell& spell, DmgSpellCastDealInfo& info,
                               SpellTransParam& transParam);

 private:
  CastDealType DealType() const override { return CastDealType::XLZLEffectB; }
};

}  // namespace Brask
