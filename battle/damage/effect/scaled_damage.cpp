// Damage effects whose rate follows one quantity: distance, runes, layers, the hit number or chance.
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_runes.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

// Stronger for each whole map unit beyond a near distance.
class SpellEffectDmgAddByDistance : public SpellEffectOnTarget {
 public:
  // The rate becomes rate * (1000 + bonus) / 1000, so the bonus is a share of the rate and not an
  // amount added to it.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kMapUnit = 1000;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t rate = desc.param3;
    const int32_t nearBonus = desc.param4;
    const int32_t nearUnits = desc.param5;
    const int32_t bonusPerUnit = desc.param6;

    // The division drops the part of a unit: a distance of 4700 counts as 4 units.
    const int32_t units = static_cast<int32_t>(BattleMapSvc::GetDistance(context.caster, target)) / kMapUnit;
    // The near bonus counts at every distance, and the bonus per unit starts with the first whole
    // unit past `nearUnits`. With a near bonus of 100, 2 near units and 50 per unit, a distance of
    // 4 units gives 100 + 50 * 2 = 200, which turns a rate of 1500 into 1800.
    const int32_t bonus = nearBonus + (units > nearUnits ? bonusPerUnit * (units - nearUnits) : 0);
    HurtSteps::DealDamage(context, target, HurtSteps::RowDamage(desc, rate * (bonus + PerMille) / PerMille));
  }
};
BRASK_EFFECT(SpellEffectDmgAddByDistance);

// Stronger for each of the caster's runes of one kind.
class SpellEffectDmgAddByRuneNum : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t rate = desc.param3;
    const int32_t runeId = desc.param4;
    const int32_t bonusPerRune = desc.param5;

    // The bonus scales the rate: 3 runes at 100 each give 300, and a rate of 2000 becomes 2000 *
    // 1300 / 1000 = 2600. A rune value of 0 leaves the plain rate.
    const int32_t bonus = BattleSpellRuneSvc::GetRuneValue(context.caster, runeId) * bonusPerRune;
    HurtSteps::DealDamage(context, target, HurtSteps::RowDamage(desc, rate * (bonus + PerMille) / PerMille));
  }
};
BRASK_EFFECT(SpellEffectDmgAddByRuneNum);

// Stronger for each layer of a buff.
class SpellEffectDmgRateAddByBuffLayer : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t rate = desc.param3;
    const int32_t buffId = desc.param4;
    const int32_t ratePerLayer = desc.param5;
    const BattleHero& holder = PickHolder(Holder{desc.param6}, context, target);

    // A buff id of 0 or less means that no layers are counted, and the plain rate is dealt.
    const int32_t layers = buffId > 0 ? SpellBuffSvc::GetBuffLayer(holder, buffId) : 0;
    // Layers add to the rate itself, unlike the bonuses above that scale it: a rate of 1000 with 4
    // layers of 150 gives 1600.
    HurtSteps::DealDamage(context, target, HurtSteps::RowDamage(desc, rate + ratePerLayer * layers));
  }

 private:
  enum class Holder { Caster = 0, Target = 1, BuffOwner = 2 };

  // Everything that is not the target or the owner of an existing buff ends at the caster. That
  // covers a cast without a buff and a `param6` outside the enum.
  static const BattleHero& PickHolder(Holder holder, const EffectContext& context, const BattleHero& target) {
    if (holder == Holder::Target) return target;
    const auto buff = context.castParam.Buff();
    return holder == Holder::BuffOwner && buff ? *buff->owner : context.caster;
  }
};
BRASK_EFFECT(SpellEffectDmgRateAddByBuffLayer);

// Stronger with each hit of the cast.
class SpellEffectDmgRateAddByHitIdx : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const int32_t rate = context.desc.param3;
    const int32_t ratePerHit = context.desc.param4;

    // The hit with index 0 deals the plain rate, and the hit with index 2 deals 800 + 100 * 2 =
    // 1000 for a rate of 800 and 100 per hit. A negative rate per hit counts as none.
    const int32_t extraRate = ratePerHit > 0 ? ratePerHit * context.hitIdx : 0;
    HurtSteps::DealDamage(context, target, HurtSteps::RowDamage(context.desc, rate + extraRate));
  }
};
BRASK_EFFECT(SpellEffectDmgRateAddByHitIdx);

// A rate drawn from a range, whose lower end a property of the caster can raise.
class SpellEffectRandomDamage : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const auto& [battle, caster, castParam, hitIdx, desc] = context;
    const bool canCrit = desc.param3 == 0;
    const int32_t maxRate = desc.param5;
    const bool showsBestRoll = desc.param8 != 0;

    // What is shown has a roll of its own; recorded battles depend on both.
    const int64_t shownRate = CalcRate(battle, caster, desc);
    // This second roll is the one that deals the damage. The order of the two calls matters, since
    // each may draw from the battle's random numbers, and dropping the first would shift the draws
    // that follow.
    const int64_t rate = CalcRate(battle, caster, desc);

    // Calculating and applying are separate steps here because `effectShow` has to be on the
    // record before it is applied.
    const auto hurt = HurtSteps::Calculate(context, target, HurtSteps::RowDamage(desc, rate, canCrit));
    if (showsBestRoll) hurt->effectShow = shownRate >= maxRate;
    HurtSteps::ApplyDamage(context, target, *hurt);
  }

 private:
  // Draws a rate between `param4` and `param5`. The caster's luck moves the lower end up in
  // proportion, until at `param6` the result is the upper end itself.
  static int64_t CalcRate(BattleObj& battle, const BattleHero& caster, const NewSpellEffectDesc& desc) {
    const int32_t minRate = desc.param4;
    const int32_t maxRate = desc.param5;
    const int32_t luckForMaxRate = desc.param6;
    // A `param7` of 0 selects `SpellHit` as the luck property.
    const CSPropIDType luckProp = desc.param7 == 0 ? CSPropIDType::SpellHit : CSPropIDType{desc.param7};

    const int32_t range = maxRate - minRate;
    // An empty or reversed range gives the lower rate without a draw. The return also keeps such a
    // range away from `Next`.
    if (range < 1) return minRate;
    // Without a luck threshold the whole range is open. The return also protects the division by
    // `luckForMaxRate` below.
    if (luckForMaxRate < 1) return battle.Random.Next(minRate, maxRate);

    const int64_t luck = BattleHeroExt::GetProp(caster, luckProp);
    // Enough luck settles the rate without a draw, so the number of draws depends on the caster's
    // property.
    if (luck >= luckForMaxRate) return maxRate;
    // With a range of 500 to 1500, a threshold of 200 and a luck of 50, the lower end is 500 + 50
    // * 1000 / 200 = 750. The product is formed in 64 bits, and only the result is narrowed.
    return battle.Random.Next(static_cast<int32_t>(minRate + luck * range / luckForMaxRate), maxRate);
  }
};
BRASK_EFFECT(SpellEffectRandomDamage);

}  // namespace Brask
