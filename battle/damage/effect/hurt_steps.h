// The steps that damage and heal effects share. A plain effect is one call:
//
//   HurtSteps::DealDamage(context, target, HurtSteps::RowDamage(desc, rate));
//
// One that adjusts the record takes `Calculate`, changes it, and ends with `ApplyDamage`.
#pragma once

#include "battle/damage/state/damage_enums.h"
#include "battle/spell/effect/effect.h"

namespace Brask {

// What an effect asks of the damage formula.
struct DamageSpec {
  DamageCalSrcProp source = DamageCalSrcProp::Atk;
  SpellDamageType type = SpellDamageType::Physical;
  int64_t rate = 0;  // Per mille of the source value.
  bool canCrit = true;
  int64_t baseCap = 0;   // When above 0, a cap on the damage before critical hits.
  int64_t finalCap = 0;  // When above 0, a cap on the damage before the revisions.
};

namespace HurtSteps {

// Most rows name the source value in `param1` and the damage type in `param2`.
DamageSpec RowDamage(const NewSpellEffectDesc& desc, int64_t rate, bool canCrit = true);

// The formula, with the properties of the context's caster or of `attacker`. It draws and can raise buff events.
Shared<HurtDataOne> Calculate(const EffectContext& context, BattleHero& target, const DamageSpec& spec);
Shared<HurtDataOne> Calculate(const EffectContext& context, BattleHero& attacker, BattleHero& target,
                              const DamageSpec& spec);

// A buff's amount counts once for each of its layers.
void MultiplyByLayers(const EffectContext& context, HurtDataOne& hurt);

// Both send the record through the target's rules, which change it, and then emit it.
void ApplyDamage(const EffectContext& context, BattleHero& target, HurtDataOne& hurt);
void ApplyHeal(const EffectContext& context, BattleHero& target, HurtDataOne& heal);

// `Calculate`, then `ApplyDamage`.
void DealDamage(const EffectContext& context, BattleHero& target, const DamageSpec& spec);

// The same application with another creature as its caster.
inline EffectContext CastBy(BattleHero& caster, const EffectContext& context) {
  return {context.battle, caster, context.castParam, context.hitIdx, context.desc};
}

// Records of exactly that amount, past the formulas.
Shared<HurtDataOne> FixedDamage(const EffectContext& context, BattleHero& target, int64_t amount,
                                SpellDamageType type = SpellDamageType::Physical);
Shared<HurtDataOne> FixedHeal(const EffectContext& context, BattleHero& target, int64_t amount);
// The amount under the caster's and the target's heal rates. Reading them can restart cooldowns.
int64_t WithHealBonus(const EffectContext& context, BattleHero& target, int64_t amount);

}  // namespace HurtSteps
}  // namespace Brask
