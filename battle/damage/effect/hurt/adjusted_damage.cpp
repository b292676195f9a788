// Formula damage to one creature, at a rate that the state of the battle adjusts. Rates are 32-bit.
#include <algorithm>

#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

using namespace EffectLog;
using namespace HurtSteps;

namespace {

constexpr int32_t Raised(int32_t value, int32_t bonus) { return value * (bonus + PerMille) / PerMille; }

}  // namespace

// Damage and a buff, both weakened by the caster's lost hit points.
class SpellEffectXXFThrowDmg : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kThrownBuffId = 121;  // For the creature that was thrown itself.
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t lostHpStep = desc.param4;
    const int32_t mostWeakening = desc.param6;
    int32_t weakening = desc.param5 * Div(BattleHeroExt::GetHpLoseRate(context.caster), lostHpStep);
    if (mostWeakening > 0) weakening = std::min(weakening, mostWeakening);

    const int32_t rate = Raised(desc.param1, -weakening);
    DealDamage(context, target, {.rate = rate});

    const auto running = context.castParam.Buff();
    const int32_t buffId = running && running->owner == &target ? kThrownBuffId : desc.param2;
    SpellBuffCreator::CreateBuff(context.battle, context.caster, target, buffId, /*buffLevel=*/1, /*addLayer=*/1,
                                 /*duration=*/Raised(desc.param3, -weakening), &context.castParam, context.hitIdx);
  }
};
BRASK_EFFECT(SpellEffectXXFThrowDmg);

// Against the bearer of a buff: a higher rate, and a share of its maximum hit points on top.
class SpellEffectSpecialDmgFSZS : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t buffId = desc.param5;
    const int32_t hpShare = desc.param6;
    const bool marked = buffId >= 1 && SpellBuffSvc::GetBuff(target, buffId);
    const int32_t rate = desc.param3 + (marked ? desc.param4 : 0);

    const auto hurt = Calculate(context, target, RowDamage(desc, rate));
    if (marked && hpShare > 0) hurt->damage += BattleHeroExt::GetHpMax(target) * hpShare / PerMille;
    ApplyDamage(context, target, *hurt);
  }
};
BRASK_EFFECT(SpellEffectSpecialDmgFSZS);

// A bonus that shrinks with each further target.
class SpellEffectSpecialDmgMJHZ : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t otherTargets = context.castParam.effectTargetCount - 1;
    const int32_t leastBonus = desc.param6;
    int32_t bonus = desc.param4;
    if (otherTargets > 0) {
      bonus -= desc.param5 * otherTargets;
      if (leastBonus > 0) bonus = std::max(bonus, leastBonus);
    }
    DealDamage(context, target, RowDamage(desc, Raised(desc.param3, bonus)));
  }
};
BRASK_EFFECT(SpellEffectSpecialDmgMJHZ);

// More for each layer of a buff, and more again against a sleeper.
class SpellEffectSpecialDmgMYJF : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t buffId = desc.param5;
    const int32_t sleepBonus = desc.param6;
    int32_t rate = desc.param3;
    if (buffId > 0) rate += desc.param4 * SpellBuffSvc::GetBuffLayer(target, buffId);
    if (sleepBonus > 0 && HeroStateSvc::IsInState(target, HeroStateID::Sleep)) rate = Raised(rate, sleepBonus);
    DealDamage(context, target, RowDamage(desc, rate));
  }
};
BRASK_EFFECT(SpellEffectSpecialDmgMYJF);

// A bonus by the target's lost hit points, for each layer of a buff on it.
class SpellEffectSpecialDmg_DS : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t bonus = GetAddRate(target, desc.param4, desc.param5, desc.param6);
    DealDamage(context, target, RowDamage(desc, Raised(desc.param3, bonus)));
  }

 private:
  static int32_t GetAddRate(const BattleHero& target, int32_t buffID, int32_t hpPermillage, int32_t addPermillage) {
    if (buffID < 1) return 0;
    const int32_t lost = PerMille - BattleHeroExt::GetHpRate(target);
    return SpellBuffSvc::GetBuffLayer(target, buffID) * Div(lost * addPermillage, hpPermillage);
  }
};
BRASK_EFFECT(SpellEffectSpecialDmg_DS);

// No effect type selects it. It chooses its victims and deals nothing.
class SpellEffectReboundDmg : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    TracePair("SpellEffectReboundDmg.DoEffectInner caster {0}-{1} target {2}-{3}", context.caster, target);
    CalcDmgTarget(context.battle, target);
  }

 private:
  static HeroList CalcDmgTarget(const BattleObj& battle, BattleHero& target) {
    const HeroList victims{&target};
    BATTLE_TRACE(battle, "SpellEffectReboundDmg.CalcDmgTarget count {0}", Count(victims));
    return victims;
  }
};
BRASK_EFFECT(SpellEffectReboundDmg);

}  // namespace Brask
