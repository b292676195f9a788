// The damage effect whose row chooses one of ten rules for its rate.
#include <algorithm>
#include <optional>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_calc.h"
#include "battle/damage/effect/basic_damage.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

using BattleHeroExt::GetProp;

// Deals formula damage to one target at a rate worked out from the state of the battle. The effect
// class at the bottom asks DynamicRate for the rate, which picks a helper by `param4`. Bonus
// helpers give an amount to add to `param3`, Factor helpers a per-mille multiplier with the base
// 1000 already in it, and Rate helpers replace the rate altogether. The answer then goes into a
// DamageSpec, takes an optional cap and is dealt through HurtSteps. An empty answer ends the
// effect before any damage.
enum class RateRule {
  AgainstWeaker = 1,
  LayerTable = 2,
  TargetLayers = 3,
  TargetLostHp = 4,
  CollectedCritDamage = 5,
  CasterLayers = 6,
  SpellHit = 7,
  SingleLayerAndHealthyTarget = 8,
  CasterProp = 9,
  Energy = 10,
};

// The comparison is strict, so a target with equal attack gives no bonus. The caster must also
// have the required spell.
int32_t BonusAgainstWeaker(const BattleHero& caster, const BattleHero& target, const NewSpellEffectDesc& desc) {
  const int32_t bonus = desc.param5;
  const int32_t requiredSpellId = desc.param6;
  const bool isWeaker = GetProp(target, CSPropIDType::Atk) < GetProp(caster, CSPropIDType::Atk);
  return isWeaker && BattleSpellSvc::GetHeroSpell(caster, requiredSpellId) ? bonus : 0;
}

// With no layers the factor is PerMille, which leaves the rate as it is. Three layers at 50 each
// give 1150, so a rate of 2000 becomes 2300.
int32_t FactorByLayers(const BattleHero& holder, const NewSpellEffectDesc& desc) {
  const int32_t buffId = desc.param5;
  const int32_t bonusPerLayer = desc.param6;
  return PerMille + SpellBuffSvc::GetBuffLayer(holder, buffId) * bonusPerLayer;
}

int32_t BonusByLostHp(const BattleHero& target, const NewSpellEffectDesc& desc) {
  const int32_t lostRatePerStep = desc.param5;
  const int32_t bonusPerStep = desc.param6;
  const int32_t lostRate = PerMille - BattleHeroExt::GetHpRate(target);
  const int32_t steps = Div(lostRate, lostRatePerStep);
  // A lost rate of 300 with steps of 100 worth 20 each gives 60. A target at full hit points or
  // above gives nothing.
  return lostRate > 0 && steps > 0 ? bonusPerStep * steps : 0;
}

// What the first such buff on any attack target has collected.
int64_t GetCriticalDamage(const SpellCastParam& castParam, int32_t buffId) {
  if (!castParam.attackTargetList) return 0;
  for (const auto& attackTarget : *castParam.attackTargetList) {
    if (!attackTarget->hero) continue;
    for (const auto& buff : attackTarget->hero->buffList) {
      // A buff of the right id that has collected nothing is passed over, so a later one, on this
      // hero or the next, can still supply the value.
      if (buff->DescId == buffId && buff->criticalDamage > 0) return buff->criticalDamage;
    }
  }
  return 0;
}

// An amount rather than a rate: it is meant for the source value `TransRate`.
int64_t RateByCollectedCritDamage(const EffectContext& context, BattleHero& target) {
  const auto& [battle, caster, castParam, hitIdx, desc] = context;
  const int32_t atkRate = desc.param3;
  const int32_t buffId = desc.param5;
  const int32_t collectedRate = desc.param6;

  // Multiplies before it divides, so that the remainder is dropped only at the end: 250 per mille
  // of 1234 is 308500 / 1000 = 308.
  const int64_t fromCollected = collectedRate * GetCriticalDamage(castParam, buffId) / PerMille;
  const int64_t fromAtk = atkRate * BattleDamageCalc::GetSourceAtk(battle, caster, target, castParam) / PerMille;
  BATTLE_TRACE(battle, "SpellEffectDynamicRateDmg.DoEffectInner critical damage {0} atk damage {1}", fromCollected,
               fromAtk);
  return fromCollected + fromAtk;
}

std::optional<int64_t> RateBySpellHit(const BattleHero& caster, const NewSpellEffectDesc& desc) {
  constexpr int64_t kStepsAboveLimit = 200;  // Whatever the row's limit is.
  const int64_t minRate = desc.param3;
  const int32_t maxRate = desc.param5;
  const int32_t spellHitLimit = desc.param6;
  // A row whose maximum lies below its minimum deals nothing; equal values pass.
  if (maxRate < minRate) return std::nullopt;

  const int64_t spellHit = GetProp(caster, CSPropIDType::SpellHit);
  const int64_t steps = spellHit > spellHitLimit ? kStepsAboveLimit : spellHit;
  // From 1000 to 1400 with a limit of 200, each point is worth 2, so a spell hit of 50 gives 1100.
  return minRate + steps * Div(maxRate - minRate, spellHitLimit);
}

int64_t BonusBySingleLayerAndHealth(const BattleHero& caster, const BattleHero& target,
                                    const NewSpellEffectDesc& desc) {
  const int32_t buffId = desc.param5;
  const int32_t singleLayerBonus = desc.param6;
  const int32_t healthyBonus = desc.param9;
  const int32_t healthyAboveHpRate = desc.param10;

  int64_t bonus = 0;
  // The two bonuses are independent and can add up. This one wants exactly one layer on the
  // caster, so a second layer loses it.
  if (singleLayerBonus > 0 && SpellBuffSvc::GetBuffLayer(caster, buffId) == 1) bonus += singleLayerBonus;
  if (healthyBonus > 0 && BattleHeroExt::GetHpRate(target) > healthyAboveHpRate) bonus += healthyBonus;
  return bonus;
}

int64_t BonusByCasterProp(const BattleHero& caster, const NewSpellEffectDesc& desc) {
  const CSPropIDType propId{desc.param5};
  const int32_t valuePerStep = desc.param6;
  const int32_t bonusPerStep = desc.param7;
  const int64_t maxSteps = desc.param8;
  // The limit is on steps, before the multiplication: a property of 900 in steps of 100 makes 9,
  // held to 5, and at 30 each that is 150. A limit of zero means no bonus, not an unlimited one.
  return std::min(maxSteps, Div(GetProp(caster, propId), valuePerStep)) * bonusPerStep;
}

int64_t FactorByEnergy(const BattleHero& caster, const NewSpellEffectDesc& desc) {
  const int64_t maxBonus = desc.param5;
  const int32_t bonusPerStep = desc.param6;
  const int32_t energyPerStep = desc.param9;
  // Here the limit is on the finished bonus instead: 800 energy in steps of 100 at 50 each is 400,
  // held to 300, for a factor of 1300.
  return PerMille + std::min(maxBonus, Div(GetProp(caster, CSPropIDType::Energy), energyPerStep) * bonusPerStep);
}

// Nothing when the row deals no damage at all.
std::optional<int64_t> DynamicRate(const EffectContext& context, BattleHero& target) {
  const auto& [battle, caster, castParam, hitIdx, desc] = context;
  const int64_t rate = desc.param3;
  switch (RateRule{desc.param4}) {
    case RateRule::AgainstWeaker: return rate + BonusAgainstWeaker(caster, target, desc);
    case RateRule::LayerTable: return rate + SpellBuffSvc::GetBuffLayerSpecialValue(caster, /*buffId=*/desc.param5);
    case RateRule::TargetLayers: return rate * FactorByLayers(target, desc) / PerMille;
    case RateRule::TargetLostHp: return rate + BonusByLostHp(target, desc);
    case RateRule::CollectedCritDamage: return RateByCollectedCritDamage(context, target);
    case RateRule::CasterLayers: return static_cast<int32_t>(rate) * FactorByLayers(caster, desc) / PerMille;
    case RateRule::SpellHit: return RateBySpellHit(caster, desc);
    case RateRule::SingleLayerAndHealthyTarget: return rate + BonusBySingleLayerAndHealth(caster, target, desc);
    case RateRule::CasterProp: return rate + BonusByCasterProp(caster, desc);
    case RateRule::Energy: return rate * FactorByEnergy(caster, desc) / PerMille;
    default: return rate;
  }
}

}  // namespace

// The last three rules read `param7` to `param9` too; those keep their meaning here all the same.
class SpellEffectDynamicRateDmg : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    enum class Cap { Rate = 1, BaseDamage = 2 };
    const NewSpellEffectDesc& desc = context.desc;
    const bool canCrit = desc.param7 == 0;
    const Cap cap{desc.param8};
    const int32_t capRate = desc.param9;

    const auto rate = DynamicRate(context, target);
    if (!rate) return;

    DamageSpec spec = HurtSteps::RowDamage(desc, *rate, canCrit);
    const int64_t capValue = SpellEffectDamage::GetDamageMaxByPropRate(context.caster, capRate);
    if (cap == Cap::BaseDamage) spec.baseCap = capValue;
    // Without a positive cap rate the rate stays as it is. The other cap travels with the spec
    // instead of being applied here.
    if (cap == Cap::Rate && capRate > 0) spec.rate = std::min(spec.rate, capValue);
    HurtSteps::DealDamage(context, target, spec);
  }
};
BRASK_EFFECT(SpellEffectDynamicRateDmg);

}  // namespace Brask
