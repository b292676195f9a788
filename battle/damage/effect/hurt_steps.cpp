/*
 * Turns an effect's request into a damage or heal record and delivers it to the target. Damage
 * usually goes from a config row to a spec, through the formula into a record, and then to the
 * target's rules and the output. Layers and other adjustments belong between calculation and
 * delivery. Fixed records skip the formula but are delivered in the same way.
 */
#include "battle/damage/effect/hurt_steps.h"

#include <array>

#include "battle/damage/damage_calc.h"
#include "battle/damage/hurt_records.h"
#include "battle/damage/relative_props.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_const.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask::HurtSteps {

DamageSpec RowDamage(const NewSpellEffectDesc& desc, int64_t rate, bool canCrit) {
  return {
      .source = DamageCalSrcProp{desc.param1}, .type = SpellDamageType{desc.param2}, .rate = rate, .canCrit = canCrit};
}

Shared<HurtDataOne> Calculate(const EffectContext& context, BattleHero& target, const DamageSpec& spec) {
  return Calculate(context, context.caster, target, spec);
}

// The attacker's properties feed the formula, while the cast parameters remain those of the
// context. Delivery names the context's caster, so a hit that should count for another creature
// needs a context from `CastBy`.
Shared<HurtDataOne> Calculate(const EffectContext& context, BattleHero& attacker, BattleHero& target,
                              const DamageSpec& spec) {
  BATTLE_TRACE(context.battle, "SpellEffect{0}.DoEffectInner caster {1}-{2} target {3}-{4} rate {5}",
               EffectType{context.desc.effectType}, attacker.objId, attacker.DescId, target.objId, target.DescId,
               spec.rate);
  // The position tells the caps apart: first the one before critical hits, then the one before the
  // revisions. A 0 means no cap.
  const std::array caps{spec.baseCap, spec.finalCap};
  return BattleDamageCalc::CalcDamage(context.battle, attacker, target, context.castParam, spec.source, spec.type,
                                      spec.rate, spec.canCrit, /*isDot=*/false, caps);
}

void MultiplyByLayers(const EffectContext& context, HurtDataOne& hurt) {
  // Needs a cast with a spell object. Three layers turn 400 into 1200, while a count of 0 or 1
  // leaves the amount as it is.
  const int32_t layers = context.castParam.spellObj->Layer;
  if (layers > 1) hurt.damage *= layers;
}

void ApplyDamage(const EffectContext& context, BattleHero& target, HurtDataOne& hurt) {
  // The output comes after the rules so that it shows the record as they left it.
  BattleHeroSvc::OnHurt(context.battle, context.caster, target, context.castParam, context.hitIdx, hurt);
  BattleObjExt::NotifyHurtOutput(context.battle, hurt);
}

void ApplyHeal(const EffectContext& context, BattleHero& target, HurtDataOne& heal) {
  BattleHeroSvc::DealHeal(context.battle, context.caster, target, context.castParam, context.hitIdx, heal);
  BattleObjExt::NotifyHurtOutput(context.battle, heal);
}

// The record is not returned, so an effect that needs the final damage must calculate and apply it
// itself.
void DealDamage(const EffectContext& context, BattleHero& target, const DamageSpec& spec) {
  const auto hurt = Calculate(context, target, spec);
  ApplyDamage(context, target, *hurt);
}

Shared<HurtDataOne> FixedDamage(const EffectContext& context, BattleHero& target, int64_t amount,
                                SpellDamageType type) {
  const SpellCastParam& cast = context.castParam;
  const auto hurt = BattleDamageCalc::CreateDamageData(context.caster, target, context.caster, cast.SpellId(),
                                                       cast.SpellLevel(), type, SpellLostHpType::Common);
  hurt->damage = amount;
  return hurt;
}

Shared<HurtDataOne> FixedHeal(const EffectContext& context, BattleHero& target, int64_t amount) {
  const SpellCastParam& cast = context.castParam;
  const auto heal =
      BattleDamageCalc::CreateHealData(context.caster, target, context.caster, cast.SpellId(), cast.SpellLevel());
  // Replaces whatever the new record held. A bonus is not added here, so callers pass an amount
  // that already includes it.
  heal->damage = amount;
  return heal;
}

int64_t WithHealBonus(const EffectContext& context, BattleHero& target, int64_t amount) {
  const int64_t heal = BattleDamageCalc::GetRelativeProp(context.battle, context.caster, target, &context.castParam,
                                                         PropSide::Caster, CSPropIDType::Heal);
  const int64_t giving = PerMille + heal + BattleHeroExt::GetPvpProp(context.caster, CSPropIDType::PVPHealRate) +
                         context.castParam.ExtraHealAddRate();
  const int64_t taking = PerMille + BattleHeroExt::GetProp(target, CSPropIDType::BeHeal);
  // Divides once at the end to lose less to rounding. An amount of 5 with 1100 on both sides gives
  // 6, where dividing after each factor would give 5.
  return amount * giving * taking / (PerMille * PerMille);
}

}  // namespace Brask::HurtSteps
