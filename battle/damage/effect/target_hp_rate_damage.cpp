/*
 * Deals an amount worked out from hit points or from recorded damage, optionally capped by a
 * property of one creature. `UncappedAmount` forms the amount, then `DoEffectInner` picks the
 * creature whose property limits it and passes both to `CheckDmgMax`. That choice can also change
 * who deals the damage in the calculation, while the record still names the effect's caster. The
 * result then goes through the shared steps that calculate and apply a hit.
 */
#include "battle/damage/effect/target_hp_rate_damage.h"

#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/damage/state/damage_records.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

enum class CapOwner : int32_t { Caster, BuffOwner, CastsCaster };       // `param7`.
enum class Base : int32_t { TargetHpMax, CasterLostHp, CappedDamage };  // `param8`.
enum class CapRule : int32_t { Always, OnlyPvp, OnlyPve };              // `param10`.

int64_t UncappedAmount(const NewSpellEffectDesc& desc, const BattleHero& caster, const BattleHero& target) {
  const int32_t buffId = desc.param5;
  const int32_t ratePerLayer = desc.param6;
  int32_t rate = desc.param1;
  // The layers are the caster's, whichever base is chosen: a rate of 100 with 3 layers of 20 gives
  // 160.
  if (buffId > 0 && ratePerLayer > 0) rate += ratePerLayer * SpellBuffSvc::GetBuffLayer(caster, buffId);

  switch (Base{desc.param8}) {
    case Base::CasterLostHp: return rate * caster.lostHp / PerMille;
    // This base is a plain sum of recorded totals. The rate and the layers above have no part in
    // it.
    case Base::CappedDamage: {
      int64_t total = 0;
      for (const auto& cap : caster.hurtMaxDmgList) total += cap->totalDmg;
      return total;
    }
    default: return rate * BattleHeroExt::GetHpMax(target) / PerMille;
  }
}

}  // namespace

int64_t SpellEffectTargetHpRateDamage::CheckDmgMax(int64_t dmgValue, const NewSpellEffectDesc& desc,
                                                   const BattleHero& hero) {
  // Returns the value uncapped in the kind of battle that the rule leaves out: `OnlyPve` in PvP
  // and `OnlyPvp` elsewhere. `Always` matches neither, so it caps in both.
  if (CapRule{desc.param10} == (hero.Battle->isPVP() ? CapRule::OnlyPve : CapRule::OnlyPvp)) return dmgValue;
  // With a `param4` of 2000 and a property of 3000 the cap is 6000, so 9000 becomes 6000 and 4000
  // stays.
  return std::min(desc.param4 * BattleHeroExt::GetProp(hero, CSPropIDType{desc.param3}) / PerMille, dmgValue);
}

void SpellEffectTargetHpRateDamage::DoEffectInner(const EffectContext& context, BattleHero& target) const {
  const NewSpellEffectDesc& desc = context.desc;
  const SpellCastParam& cast = context.castParam;
  int64_t amount = UncappedAmount(desc, context.caster, target);

  Ptr<BattleHero> dealer = &context.caster;
  // Without a positive `param4` there is no cap, and `param7` is not looked at: the caster stays
  // the dealer even when it names the buff's owner.
  if (desc.param4 > 0) {
    switch (CapOwner{desc.param7}) {
      case CapOwner::Caster: amount = CheckDmgMax(amount, desc, context.caster); break;
      case CapOwner::CastsCaster: amount = CheckDmgMax(amount, desc, *cast.caster); break;
      case CapOwner::BuffOwner:
        // The owner is known only through the buff, so without one the whole effect ends here and
        // deals nothing.
        if (!cast.Buff()) return;
        dealer = cast.Buff()->owner;
        amount = CheckDmgMax(amount, desc, *dealer);
        break;
      default: break;
    }
  }

  // `SourceValue` gives 1000 for `TransRate`, so an amount used as the rate comes out as itself,
  // 1000 * amount / 1000, before defence and the other rates change it.
  const auto hurt = HurtSteps::Calculate(context, *dealer, target,
                                         {DamageCalSrcProp::TransRate, SpellDamageType{desc.param2}, amount,
                                          /*canCrit=*/desc.param9 != 1});
  // The dealer may be the buff's owner by now, so the record is set back to the effect's caster
  // before it is applied.
  hurt->casterId = context.caster.objId;
  HurtSteps::ApplyDamage(context, target, *hurt);
}

BRASK_EFFECT(SpellEffectTargetHpRateDamage);

}  // namespace Brask
