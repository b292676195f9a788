// The heal of most spells, and the refilling of a shield.
#include <algorithm>

#include "battle/buff/effect/shield/shield.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_calc.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/damage/relative_props.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/resource/rage_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/io/statistics.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/cap.h"

namespace Brask {

// A heal by the formula. Its mode either changes the rate or adds an amount afterwards.
class SpellEffectHeal : public SpellEffectOnTarget {
 public:
  // The mode acts in two places: GetBaseRate may change the rate before the formula, and the two
  // Plus modes add an amount to its result. The layers come after both, so they multiply the added
  // amount too.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const auto& [battle, caster, castParam, hitIdx, desc] = context;
    const DamageCalSrcProp source{desc.param2};
    const Mode mode{desc.param3};
    if (BattleHeroExt::IsDead(target)) return;

    const int32_t rate = GetBaseRate(mode, caster, desc, castParam);
    const auto heal = BattleDamageCalc::CalcHeal(battle, caster, target, castParam, *castParam.spellObj, rate, source);
    // Tested before the additions, so a formula result below 1 ends the effect even in a mode that
    // would have added something.
    if (heal->damage < 1) {
      BATTLE_TRACE(battle, "SpellEffectHeal.DoEffectInner caster {0}-{1} target {2}-{3} hitIdx {4} heal {5} <= 0",
                   caster.objId, caster.DescId, target.objId, target.DescId, hitIdx, heal->damage);
      return;
    }

    if (mode == Mode::PlusEventShare) heal->damage += EventShare(castParam, desc);
    if (mode == Mode::PlusHpShare) heal->damage += HpShare(context, target);
    HurtSteps::MultiplyByLayers(context, *heal);
    HurtSteps::ApplyHeal(context, target, *heal);
  }

 private:
  enum class Mode { RateByRage = 1, RecordedRate = 2, RateByLayers = 3, PlusHpShare = 4, PlusEventShare = 5 };

  // At a rate of 1000 and a bonus of 500, rage at 600 per mille gives 1300. At a rate of 800 and a
  // bonus of 100, three layers give 1100. The Plus modes fall to the default and keep the row's
  // rate.
  static int32_t GetBaseRate(Mode mode, const BattleHero& caster, const NewSpellEffectDesc& desc,
                             const SpellCastParam& castParam) {
    const int32_t rate = desc.param1;
    const int32_t bonus = desc.param4;  // At full rage, or for each layer.
    const int32_t buffId = desc.param5;
    switch (mode) {
      case Mode::RateByRage: return rate + BattleRageSvc::GetRageRate(caster, RageType::ZhenQi) * bonus / PerMille;
      case Mode::RecordedRate:
        // A cast that carries no recorded values falls back to the row's rate.
        return castParam.transParam ? static_cast<int32_t>(castParam.transParam->recordRate) : rate;
      case Mode::RateByLayers: return rate + SpellBuffSvc::GetBuffLayer(caster, buffId) * bonus;
      default: return rate;
    }
  }

  // Uses the same column as the formula's rate, so param1 sets both parts of the heal. An event
  // value of 5000 at 200 adds 1000, and a cast without a trigger adds nothing.
  static int64_t EventShare(const SpellCastParam& castParam, const NewSpellEffectDesc& desc) {
    const int32_t rate = desc.param1;
    return castParam.effectTrigger ? castParam.effectTrigger->eventValue * rate / PerMille : 0;
  }

  // This amount does not pass through CalcHeal, so the bonuses of giver and receiver are applied
  // here by hand. For 10000 hit points, a rate of 50 and a flat 100, the amount is 600; factors of
  // 1200 and 900 make it 648.
  static int64_t HpShare(const EffectContext& context, BattleHero& target) {
    const auto& [battle, caster, castParam, hitIdx, desc] = context;
    const int32_t hpRate = desc.param4;
    const int32_t flatAmount = desc.param5;

    const int64_t healRate =
        BattleDamageCalc::GetRelativeProp(battle, caster, target, &castParam, PropSide::Caster, CSPropIDType::Heal);
    const int64_t givenFactor = PerMille + healRate + castParam.ExtraHealAddRate();
    const int64_t receivedFactor = PerMille + BattleHeroExt::GetProp(target, CSPropIDType::BeHeal);
    const int64_t amount = BattleHeroExt::GetInitHpMax(target) * hpRate / PerMille + flatAmount;
    // Both factors are divided out in one step at the end, which keeps the rounding loss to a
    // single one.
    return receivedFactor * givenFactor * amount / (PerMille * PerMille);
  }
};
BRASK_EFFECT(SpellEffectHeal);

// Refills a shield that the target has by a share of its size, never beyond it.
class SpellEffectAddShieldValue : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const auto& [battle, caster, castParam, hitIdx, desc] = context;
    const int32_t shieldBuffId = desc.param1;
    const auto shield = SpellBuffSvc::GetBuff(target, shieldBuffId);
    // The effect only refills; it never creates a shield.
    if (!shield) return;

    const int64_t offered = shield->shieldMax * RefillRate(desc, hitIdx) / PerMille;
    // The offer is cut to the room left. A shield of 1000 with 900 remaining and an offer of 300
    // takes 100.
    int64_t refill = std::min(offered, shield->shieldMax - shield->shieldRemain);
    if (refill < 1) return;
    const int64_t reduction = BattleHeroExt::GetProp(caster, CSPropIDType::ReductionShieldRate);
    // The reduction acts after the cut, so it can leave a gap even when the offer was larger than
    // the room: at 200, those 100 become 80 and the shield stands at 980.
    if (reduction > 0) refill = refill * (PerMille - reduction) / PerMille;

    // Raised before the record is made, so that MakeShieldData sees the shield as it is after the
    // refill.
    shield->shieldRemain += refill;
    const auto record = BuffEffectShield::MakeShieldData(caster, target, *shield, refill);
    BattleObjExt::NotifyHurtOutput(battle, *record);
    BattleStatisticSvr::OnAddShield(caster, castParam.SpellId(), record->chgShield);
    BATTLE_TRACE(battle, "SpellEffectAddShieldValue.DoEffectInner target {0}-{1} buff {2} add {3} remain {4}",
                 target.objId, target.DescId, shieldBuffId, refill, shield->shieldRemain);
  }

 private:
  static int32_t RefillRate(const NewSpellEffectDesc& desc, int32_t hitIdx) {
    enum class Mode { Fixed = 1, GrowingWithHits = 2 };
    const Mode mode{desc.param2};
    const int32_t rate = desc.param3;
    const int32_t ratePerStep = desc.param4;
    const int32_t hitsPerStep = desc.param5;
    const int32_t maxRate = desc.param6;
    if (mode == Mode::Fixed) return rate;
    // An unknown mode gives 0, which ends the effect at the check for a refill below 1.
    if (mode != Mode::GrowingWithHits) return 0;

    // The integer division comes first, so the rate rises in steps: hit 7 with 3 hits to a step
    // and 50 a step adds 100. The test on hitsPerStep also prevents a division by zero.
    const int32_t growth = ratePerStep > 0 && hitsPerStep > 0 ? hitIdx / hitsPerStep * ratePerStep : 0;
    return CapIfPositive(rate + growth, maxRate);
  }
};
BRASK_EFFECT(SpellEffectAddShieldValue);

}  // namespace Brask
