#include "battle/damage/effect/hurt_steps.h"

#include <array>

#include "battle/damage/damage_calc.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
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

Shared<HurtDataOne> Calculate(const EffectContext& context, BattleHero& attacker, BattleHero& target,
                              const DamageSpec& spec) {
  BATTLE_TRACE(context.battle, "SpellEffect{0}.DoEffectInner caster {1}-{2} target {3}-{4} rate {5}",
               EffectType{context.desc.effectType}, attacker.objId, attacker.DescId, target.objId, target.DescId,
               spec.rate);
  const std::array caps{spec.baseCap, spec.finalCap};
  return BattleDamageCalc::CalcDamage(context.battle, attacker, target, context.castParam, spec.source, spec.type,
                                      spec.rate, spec.canCrit, /*isDot=*/false, caps);
}

void MultiplyByLayers(const EffectContext& context, HurtDataOne& hurt) {
  const int32_t layers = context.castParam.spellObj->Layer;
  if (layers > 1) hurt.damage *= layers;
}

void ApplyDamage(const EffectContext& context, BattleHero& target, HurtDataOne& hurt) {
  BattleHeroSvc::OnHurt(context.battle, context.caster, target, context.castParam, context.hitIdx, hurt);
  BattleObjExt::NotifyHurtOutput(context.battle, hurt);
}

void ApplyHeal(const EffectContext& context, BattleHero& target, HurtDataOne& heal) {
  BattleHeroSvc::DealHeal(context.battle, context.caster, target, context.castParam, context.hitIdx, heal);
  BattleObjExt::NotifyHurtOutput(context.battle, heal);
}

void DealDamage(const EffectContext& context, BattleHero& target, const DamageSpec& spec) {
  const auto hurt = Calculate(context, target, spec);
  ApplyDamage(context, target, *hurt);
}

}  // namespace Brask::HurtSteps
