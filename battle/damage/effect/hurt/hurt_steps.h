// What the damage and heal effects share: making a record, and delivering it to the creature and the view.
#pragma once

#include "battle/damage/state/damage_enums.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/effect/effect.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask::HurtSteps {

// The inputs of the damage formula for a hit without caps. The rate is per mille of the source value.
struct Formula {
  DamageCalSrcProp source = DamageCalSrcProp::Atk;
  SpellDamageType type = SpellDamageType::Physical;
  int64_t rate = 0;
  bool canCri = true;
};

// Most rows name the source in `param1` and the damage type in `param2`.
inline Formula RowFormula(const NewSpellEffectDesc& desc, int64_t rate, bool canCri = true) {
  return {DamageCalSrcProp{desc.param1}, SpellDamageType{desc.param2}, rate, canCri};
}

// The same application with another creature as its caster.
inline EffectContext CastBy(BattleHero& caster, const EffectContext& context) {
  return {context.battle, caster, context.castParam, context.hitIdx, context.desc};
}

Shared<HurtDataOne> Compute(const EffectContext& context, BattleHero& target, const Formula& formula);
// A record of exactly that amount, past the formula.
Shared<HurtDataOne> FixedDamage(const EffectContext& context, BattleHero& target, int64_t amount,
                                SpellDamageType type = SpellDamageType::Physical);
void Deliver(const EffectContext& context, BattleHero& target, HurtDataOne& hurt);
// Computes and delivers.
Shared<HurtDataOne> Strike(const EffectContext& context, BattleHero& target, const Formula& formula);

Shared<HurtDataOne> FixedHeal(const EffectContext& context, BattleHero& target, int64_t amount);
// The amount under the caster's and the target's heal rates. Reading them can restart cooldowns.
int64_t WithHealBonus(const EffectContext& context, BattleHero& target, int64_t amount);
void DeliverHeal(const EffectContext& context, BattleHero& target, HurtDataOne& heal);

}  // namespace Brask::HurtSteps
