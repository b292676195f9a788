/*
 * Makes damage and heal records and sends them through the target's hurt or heal rules. A record
 * holds either the result of the damage formula or a fixed amount written into a new record.
 * Making one and delivering one are separate steps, so an effect that adjusts the amount has to do
 * it between the two. The heal bonus works on a plain number and belongs before the record is
 * made.
 */
#include "battle/damage/effect/hurt/hurt_steps.h"

#include "battle/damage/damage_calc.h"
#include "battle/damage/hurt_records.h"
#include "battle/damage/relative_props.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/state/battle_const.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::HurtSteps {

Shared<HurtDataOne> Compute(const EffectContext& context, BattleHero& target, const Formula& formula) {
  return BattleDamageCalc::CalcDamage(context.battle, context.caster, target, context.castParam, formula.source,
                                      formula.type, formula.rate, formula.canCri, /*isDot=*/false, {});
}

Shared<HurtDataOne> FixedDamage(const EffectContext& context, BattleHero& target, int64_t amount, SpellDamageType type) {
  const SpellCastParam& cast = context.castParam;
  const auto hurt = BattleDamageCalc::CreateDamageData(context.caster, target, context.caster, cast.SpellId(),
                                                       cast.SpellLevel(), type, SpellLostHpType::Common);
  // Set after creation, so no rate, cap or critical hit has touched the amount when delivery
  // starts.
  hurt->damage = amount;
  return hurt;
}

void Deliver(const EffectContext& context, BattleHero& target, HurtDataOne& hurt) {
  // The rules take the record by reference and can change it, so the output must come second to
  // show the final numbers.
  BattleHeroSvc::OnHurt(context.battle, context.caster, target, context.castParam, context.hitIdx, hurt);
  BattleObjExt::NotifyHurtOutput(context.battle, hurt);
}

Shared<HurtDataOne> Strike(const EffectContext& context, BattleHero& target, const Formula& formula) {
  const auto hurt = Compute(context, target, formula);
  // Callers get the record after delivery, so they read what the rules left in it and not the raw
  // formula result.
  Deliver(context, target, *hurt);
  return hurt;
}

Shared<HurtDataOne> FixedHeal(const EffectContext& context, BattleHero& target, int64_t amount) {
  const SpellCastParam& cast = context.castParam;
  const auto heal =
      BattleDamageCalc::CreateHealData(context.caster, target, context.caster, cast.SpellId(), cast.SpellLevel());
  heal->damage = amount;
  return heal;
}

int64_t WithHealBonus(const EffectContext& context, BattleHero& target, int64_t amount) {
  const int64_t heal = BattleDamageCalc::GetRelativeProp(context.battle, context.caster, target, &context.castParam,
                                                         PropSide::Caster, CSPropIDType::Heal);
  const int64_t giving = PerMille + heal + BattleHeroExt::GetPvpProp(context.caster, CSPropIDType::PVPHealRate) +
                         context.castParam.ExtraHealAddRate();
  const int64_t taking = PerMille + BattleHeroExt::GetProp(target, CSPropIDType::BeHeal);
  // The caster's rates add up, and the sum multiplies with the target's. An amount of 500 with
  // giving 1200 and taking 900 becomes 540.
  return amount * giving * taking / (PerMille * PerMille);
}

void DeliverHeal(const EffectContext& context, BattleHero& target, HurtDataOne& heal) {
  BattleHeroSvc::DealHeal(context.battle, context.caster, target, context.castParam, context.hitIdx, heal);
  BattleObjExt::NotifyHurtOutput(context.battle, heal);
}

}  // namespace Brask::HurtSteps
