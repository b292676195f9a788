// Damage effects that take their rate from the row as it stands.
#include "battle/damage/effect/basic_damage.h"

#include <algorithm>

#include "battle/buff/state/battle_buff.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

// Multiplies before it divides, so the fraction is lost only once: an attack of 2000 at a rate of
// 1500 gives a cap of 3000.
int64_t SpellEffectDamage::GetDamageMaxByPropRate(const BattleHero& caster, int32_t rate) {
  return BattleHeroExt::GetProp(caster, CSPropIDType::Atk) * rate / PerMille;
}

int32_t SpellEffectDamage::GetDmgTipType(SpellDamageType damageType) {
  constexpr int32_t kPlainTip = 0;
  constexpr int32_t kExtraTip = 1;
  constexpr int32_t kRealTip = 2;
  switch (damageType) {
    case SpellDamageType::Real: return kRealTip;
    case SpellDamageType::ExtraPhysical:
    case SpellDamageType::ExtraMagic: return kExtraTip;
    default: return kPlainTip;
  }
}

// The caps travel in the spec and so reach Calculate, while the layers multiply its result
// afterwards. The heal comes last because it is a share of what ApplyDamage leaves in the record.
void SpellEffectDamage::DoEffectInner(const EffectContext& context, BattleHero& target) const {
  enum class Cap { Base = 1, Final = 2 };
  const auto& [battle, caster, castParam, hitIdx, desc] = context;
  const int32_t rate = desc.param3;
  // Here 0 allows a crit, whereas SpellEffectAbsDamage and SpellEffectCreatorDmg want a 1.
  const bool canCrit = desc.param4 == 0;
  const bool sharedAmongTargets = desc.param5 == 1;
  const bool leftOutOfCastRecords = desc.param6 == 1;
  const int32_t healRate = desc.param7;
  const int32_t healShow = desc.param8;
  const Cap cap{desc.param9};
  const int32_t capRate = desc.param10;

  // At least one share, so that a cast with no counted targets does not divide by zero. A rate of
  // 1000 among three targets is 333 for each, and the remainder is lost.
  const int32_t shares = sharedAmongTargets ? std::max(castParam.effectTargetCount, 1) : 1;
  DamageSpec spec = HurtSteps::RowDamage(desc, rate / shares, canCrit);
  // The cap rate is not divided by the shares, so each target of a shared hit has the whole cap.
  // Any value of param9 other than 1 or 2 leaves both caps unset.
  if (cap == Cap::Base) spec.baseCap = GetDamageMaxByPropRate(caster, capRate);
  if (cap == Cap::Final) spec.finalCap = GetDamageMaxByPropRate(caster, capRate);

  const auto hurt = HurtSteps::Calculate(context, target, spec);
  HurtSteps::MultiplyByLayers(context, *hurt);
  // Written on each run, also when false, so that the choice of an earlier row does not carry over
  // within the same cast. It has to be in place before the damage is applied.
  castParam.fiterHurtNoEvent = leftOutOfCastRecords;
  HurtSteps::ApplyDamage(context, target, *hurt);

  if (healRate <= 0) return;
  // With a damage of -1500 and a heal rate of 200 this is -300.
  const int64_t heal = healRate * hurt->damage / PerMille;  // Negative, once the hit has been accepted.
  BattleHeroSvc::SendDamageDeal(battle, caster, caster, castParam, heal, hitIdx, healShow);
}
BRASK_EFFECT(SpellEffectDamage);

// Real damage that can be confined to hit points or to shields.
class SpellEffectAbsDamage : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t lostHpType = desc.param2;
    // The type is Real whatever the row holds, since param2 is taken by the choice of what the hit
    // may reduce.
    const DamageSpec spec{.source = DamageCalSrcProp{desc.param1},
                          .type = SpellDamageType::Real,
                          .rate = desc.param3,
                          .canCrit = desc.param4 == 1};

    const auto hurt = HurtSteps::Calculate(context, target, spec);
    HurtSteps::MultiplyByLayers(context, *hurt);
    // The choice sits on the calculated record, not in the spec, so it can only be set between
    // Calculate and ApplyDamage.
    hurt->lostHpType = lostHpType;
    HurtSteps::ApplyDamage(context, target, *hurt);
  }
};
BRASK_EFFECT(SpellEffectAbsDamage);

// Damage plus a share of the caster's defence, which passes none of the formula's rates.
class SpellEffectAddExtraDmgByDef : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const auto& [battle, caster, castParam, hitIdx, desc] = context;
    const int32_t rate = desc.param3;
    const int32_t defRate = desc.param4;

    const auto hurt = HurtSteps::Calculate(context, target, HurtSteps::RowDamage(desc, rate));
    // A defence of 800 at a rate of 500 adds 400. The amount joins the finished result, so it is
    // the same whether or not the hit was a crit.
    const auto extra = static_cast<int32_t>(BattleHeroExt::GetProp(caster, CSPropIDType::Def) * defRate / PerMille);
    hurt->damage += extra;
    BATTLE_TRACE(battle, "SpellEffectAddExtraDmgByDef.DoEffectInner extra damage {0}", extra);
    HurtSteps::ApplyDamage(context, target, *hurt);
  }
};
BRASK_EFFECT(SpellEffectAddExtraDmgByDef);

// Damage that a summon deals with the properties of its creator.
class SpellEffectCreatorDmg : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const int32_t rate = context.desc.param3;
    const bool canCrit = context.desc.param4 == 1;
    const auto creator = context.caster.creator;
    // A caster without a creator deals nothing and logs nothing.
    if (!creator) return;

    // The creator takes the caster's place in the formula only. ApplyDamage still receives the
    // context, whose caster is the summon.
    const auto hurt =
        HurtSteps::Calculate(context, *creator, target, HurtSteps::RowDamage(context.desc, rate, canCrit));
    HurtSteps::ApplyDamage(context, target, *hurt);
  }
};
BRASK_EFFECT(SpellEffectCreatorDmg);

// Real damage of a share of the target's maximum hit points that grows with its layers of tagged buffs, up to a share
// of the caster's defence.
class SpellEffectDmgByBuffType2Layer : public SpellEffectOnTarget {
 public:
  // Takes the smaller of two amounts. With a base rate of 10, 5 for each layer and 4 layers, the
  // rate is 30, which is 1500 of 50000 maximum hit points. A defence of 1000 at a rate of 1200
  // allows 1200, so 1200 is dealt.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const BuffType2 tag{desc.param1};
    const int32_t baseHpRate = desc.param2;
    const int32_t hpRatePerLayer = desc.param3;
    const int32_t maxLayers = target.isBoss ? desc.param5 : desc.param4;
    const int32_t defRate = desc.param6;
    if (BattleHeroExt::IsDead(target)) return;

    const int32_t hpRate = baseHpRate + CountLayers(target, tag, maxLayers) * hpRatePerLayer;
    const int64_t damage = std::min(BattleHeroExt::GetProp(context.caster, CSPropIDType::Def) * defRate / PerMille,
                                    BattleHeroExt::GetHpMax(target) * hpRate / PerMille);
    // This return and the one for a dead target come before the formula, so neither case makes its
    // draws. Moving them below Calculate would change the sequence of draws.
    if (hpRate < 1 || damage < 1) return;

    // The formula runs for its draws and side effects; recorded battles depend on them.
    const auto hurt = HurtSteps::Calculate(
        context, target,
        {.source = DamageCalSrcProp::TransRate, .type = SpellDamageType::Real, .rate = damage, .canCrit = false});
    // Replaces whatever the formula made of the amount, so none of its rates changes the damage
    // dealt.
    hurt->damage = damage;
    HurtSteps::ApplyDamage(context, target, *hurt);
  }

 private:
  // Sums the layers of all buffs with the tag, not the number of buffs. With a limit of 5, buffs
  // of 3 and 4 layers count as 5, and the walk stops there.
  static int32_t CountLayers(const BattleHero& hero, BuffType2 tag, int32_t maxLayers) {
    int32_t layers = 0;
    for (const auto& buff : hero.buffList) {
      if (!buff->HasType2(tag)) continue;
      layers += buff->Layer;
      if (layers >= maxLayers) return maxLayers;
    }
    return layers;
  }
};
BRASK_EFFECT(SpellEffectDmgByBuffType2Layer);

}  // namespace Brask
