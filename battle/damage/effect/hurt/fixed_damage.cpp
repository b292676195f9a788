// Damage whose amount the effect works out itself, past all or most of the formula.
#include <algorithm>

#include "battle/ai/state/movement.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_calc.h"
#include "battle/damage/damage_snapshot.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/damage/hurt_records.h"
#include "battle/damage/relative_props.h"
#include "battle/damage/state/bullet.h"
#include "battle/damage/state/damage_records.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

using BattleHeroExt::GetProp;
using namespace EffectLog;
using namespace HurtSteps;

namespace {

int64_t RelativeProp(const EffectContext& context, BattleHero& target, PropSide side, CSPropIDType id) {
  return BattleDamageCalc::GetRelativeProp(context.battle, context.caster, target, &context.castParam, side, id);
}

// Per mille. It is the one rate that applies to these amounts.
int64_t SpecialMultiplier(const EffectContext& context, BattleHero& target) {
  // The floor keeps a twentieth of the amount. With 200 added and 300 reduced the result is 900;
  // with 1200 reduced it would be 0 and becomes 50. There is no upper limit.
  constexpr int64_t kLeast = 50;
  const int64_t added = RelativeProp(context, target, PropSide::Caster, CSPropIDType::SpecialAddDmgRate);
  const int64_t reduced = RelativeProp(context, target, PropSide::Target, CSPropIDType::SpecialReductionDmgRate);
  return std::max(kLeast, PerMille + added - reduced);
}

}  // namespace

// A share of the target's maximum hit points.
class SpellEffectHpRateDamage : public SpellEffectOnTarget {
 public:
  // The amount is built in a fixed order: the share with its speed bonus, the cap, the sparing,
  // then the multiplier. Each step works on the result of the one before, so moving one changes
  // the damage.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const bool spares = desc.param2 == 1;
    const bool bySpeed = desc.param7 == 1;
    // From here two casters are in play. The cap's property, the multiplier and the hurt record
    // use the chosen one, while the speed bonus and the attacker's id still come from the original
    // context.
    const EffectContext hit = CastBy(ChosenCaster(context), context);
    const int64_t hpMax = BattleHeroExt::GetHpMax(target);

    const int64_t bonus = bySpeed ? SpeedBonus(context.caster, desc) : 0;
    // The bonus is added to the rate, not to the amount. Maximum hit points of 100000, a `param1`
    // of 100 and a bonus of 20 give 12000.
    int64_t amount = hpMax * (bonus + desc.param1) / PerMille;
    // `param4` is the id of the property that the cap is measured by; below 1 there is no cap.
    if (desc.param4 >= 1) {
      // The cap grows in the same proportion as the share. With a `param1` of 100, a `param5` of
      // 2000 and a bonus of 20 the cap rate is 20 * 20 + 2000 = 2400, a fifth more, just as 120 is
      // a fifth more than 100.
      const int64_t capRate = bonus * Div(desc.param5, desc.param1) + desc.param5;
      amount = std::min(capRate * GetProp(hit.caster, CSPropIDType{desc.param4}) / PerMille, amount);
    }
    TracePair("SpellEffectHpRateDamage.DoEffectInner caster {0}-{1} target {2}-{3} realCaster {4} damage {5} hpMax {6}",
              context.caster, target, hit.caster.objId, amount, hpMax);

    // The multiplier comes after the sparing, so it can still make the hit lethal.
    if (spares) amount = std::min(amount, BattleHeroExt::GetHp(target) - 1);
    amount = amount * SpecialMultiplier(hit, target) / PerMille;

    // `param7` decides two things at once: whether speed counts, and whether the damage is real or
    // physical.
    const auto hurt = FixedDamage(hit, target, amount, bySpeed ? SpellDamageType::Real : SpellDamageType::Physical);
    // The credit goes to the attacker of the cast, even when another hero was chosen as the
    // dealer.
    hurt->attackId = context.castParam.AttackerId();
    hurt->isImmuneInvalid = desc.param6;
    ApplyDamage(hit, target, *hurt);
  }

 private:
  // The order gives the values 0, 1 and 2 that `param3` holds, so a new entry belongs at the end.
  enum class Dealer : int32_t { Caster, TriggerCaster, BuffOwner };

  // A missing buff, owner or trigger, or an unlisted `param3`, falls back to the context's caster,
  // so there is a dealer in any case.
  static BattleHero& ChosenCaster(const EffectContext& context) {
    const SpellCastParam& cast = context.castParam;
    const Dealer dealer{context.desc.param3};
    if (dealer == Dealer::BuffOwner && cast.Buff() && cast.Buff()->owner) return *cast.Buff()->owner;
    if (dealer == Dealer::TriggerCaster && cast.effectTrigger && cast.effectTrigger->triggerCaster) {
      return *cast.effectTrigger->triggerCaster;
    }
    return context.caster;
  }

  // A negative speed counts as the highest.
  static int64_t SpeedBonus(const BattleHero& caster, const NewSpellEffectDesc& desc) {
    // With a `param9` of 600 and a `param8` of 10, a speed of 250 gives 25, while speeds of 900
    // and -1 both give 60.
    const int64_t highest = desc.param9;
    const int64_t speed = GetProp(caster, CSPropIDType::NormalSpellSpeed);
    return Div(speed > highest || speed < 0 ? highest : speed, desc.param8);
  }
};
BRASK_EFFECT(SpellEffectHpRateDamage);

// Damage from one of three sources picked by `param1`: the value of the triggering event, the
// caster's attack at a rate that grows with distance, or the caster's shield. The result is scaled
// by the special multiplier and dealt as the type in `param4`.
class SpellEffectSpecialDamage : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    TracePair("SpellEffectSpecialDamage.DoEffectInner caster {0}-{1} target {2}-{3}", context.caster, target);
    const int64_t amount = GetDmg(context, target);
    const int64_t damage = amount * SpecialMultiplier(context, target) / PerMille;
    // Two cases end here: an unknown source, for which GetDmg gives 0, and a tiny amount that the
    // multiplier rounds away, such as 1 * 900 / 1000.
    if (damage < 1) return;
    ApplyDamage(context, target, *FixedDamage(context, target, damage, SpellDamageType{context.desc.param4}));
  }

 private:
  // The numbers are those of `param1` in the effect's row and must not change.
  enum class Source : int32_t { EventValue = 1, AtkByDistance = 2, CasterShield = 3 };

  static int64_t GetDmg(const EffectContext& context, const BattleHero& target) {
    const BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    // A share is at least 1, so a value of 3 at a rate of 200 gives 1 and not 0. The multiplier in
    // the caller can still bring it down to 0.
    const auto share = [](int64_t value, int64_t rate) { return std::max<int64_t>(1, value * rate / PerMille); };
    switch (Source{desc.param1}) {
      case Source::EventValue: return share(EventValue(context), desc.param2);
      case Source::AtkByDistance:
        return share(GetProp(caster, CSPropIDType::Atk), RateAt(BattleMapSvc::GetDistance(caster, target), desc));
      case Source::CasterShield: return share(BattleHeroExt::GetShieldValue(caster), desc.param2);
      default:
        BattleLogExtension::Error(context.battle, "SpellEffectSpecialDamage.GetDmg error param:{0}", desc.param1);
        return 0;
    }
  }

  static int64_t EventValue(const EffectContext& context) {
    const SpellCastParam& cast = context.castParam;
    // Here the trigger's value is the whole source, so this case suits effects that an event has
    // set off.
    if (cast.effectTrigger) return cast.effectTrigger->eventValue;
    BattleLogExtension::Error(context.battle, "SpellEffectSpecialDamage.GetDmg error event spell:{0}", cast.SpellId());
    return 0;
  }

  // From one map unit on, each unit begun adds to the rate, up to `param3`.
  static int64_t RateAt(int64_t distance, const NewSpellEffectDesc& desc) {
    constexpr int64_t kRatePerUnit = 100;
    // A thousand of distance is one map unit. Below that the rate is plain `param2`, which is not
    // held to `param3`.
    if (distance < 1000) return desc.param2;
    // With a `param2` of 500 and a `param3` of 1200, a distance of 1000 gives 600, 2300 counts as
    // three units and gives 800, and 9000 would give 1400 but stops at 1200.
    return std::min<int64_t>(desc.param3, desc.param2 + kRatePerUnit * ((distance + 999) / 1000));
  }
};
BRASK_EFFECT(SpellEffectSpecialDamage);

// The base damage of an attack value that is not simply the caster's.
class SpellEffectSpecialAtkDmg : public SpellEffectOnTarget {
 public:
  // Two choices are made separately: `param1` picks who is hit, and `param2` picks whose attack is
  // used. Both are settled before the cast is changed, so a failed choice leaves it untouched.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    SpellCastParam& cast = context.castParam;
    const NewSpellEffectDesc& desc = context.desc;
    // Null comes from an unlisted `param1` as well as from a trigger or trigger target that is
    // missing.
    const Ptr<BattleHero> victim = Victim(context, target);
    if (!victim) {
      BattleLogExtension::Error(context.battle, "SpellEffectSpecialAtkDmg.DoEffectInner target null {0}",
                                cast.SpellId());
      return;
    }
    const Attack attack = AttackOf(context);
    // This also catches a buff source without a buff, since AttackOf then hands back its starting
    // value of 0.
    if (attack.value < 1) {
      BattleLogExtension::Error(context.battle, "SpellEffectSpecialAtkDmg.DoEffectInner error atk {0} param {1}",
                                attack.value, desc.param2);
      return;
    }
    // Must come before the base damage, which is given the cast. The change is made on the shared
    // cast, so whatever uses the same cast param afterwards sees this attacker too.
    cast.SetAttacker(attack.attacker);

    // The defence is that of the row's target, even where the trigger's target is hit.
    const bool isReal = RelativeProp(context, target, PropSide::Caster, CSPropIDType::AllDmgIsReal) > 1;
    // The context's caster still stands as the caster here; just the attack value and the level
    // come from the chosen source.
    const int64_t base = BattleDamageCalc::CalBaseSpellDamage(
        context.battle, context.caster, target, cast, isReal ? SpellDamageType::Real : SpellDamageType::Physical,
        /*rate=*/desc.param3, attack.level, attack.value);

    // `param4` is a flat amount on top of the rated damage. The special multiplier is not applied
    // in this effect.
    const auto hurt = FixedDamage(context, *victim, base + desc.param4);
    hurt->attackId = attack.attacker->objId;
    if (isReal) hurt->dmgTipDype = RealDamageTip;
    ApplyDamage(context, *victim, *hurt);
  }

 private:
  static constexpr int32_t RealDamageTip = 2;
  enum class Receiver : int32_t { Target, TriggerTarget };
  // Counted on from 1, so TeamMean is 2 and WithAbsorbedShield is 6. `param2` holds these numbers,
  // and an entry put in the middle would shift those after it.
  enum class Source : int32_t { BuffOwner = 1, TeamMean, TeamSum, BuffAttacker, WithVehicle, WithAbsorbedShield };

  // The value goes into the formula together with the level, and the attacker is the hero named in
  // the cast and in the hurt record.
  struct Attack {
    int64_t value = 0;
    Ptr<BattleHero> attacker;
    int32_t level = 0;
  };

  static Ptr<BattleHero> Victim(const EffectContext& context, BattleHero& target) {
    const auto& trigger = context.castParam.effectTrigger;
    switch (Receiver{context.desc.param1}) {
      case Receiver::Target: return &target;
      case Receiver::TriggerTarget: return trigger ? trigger->triggerTarget : nullptr;
      default: return nullptr;
    }
  }

  static Attack AttackOf(const EffectContext& context) {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const auto buff = context.castParam.Buff();
    // `param6` can name another property than attack. The vehicle's part and the absorbed shield's
    // case read plain attack regardless.
    const CSPropIDType prop = desc.param6 < 1 ? CSPropIDType::Atk : CSPropIDType{desc.param6};
    const auto attackOf = [&](BattleHero& hero) { return Attack{GetProp(hero, prop), &hero, hero.level}; };
    // The formula multiplies by the rate again, so that this part counts at `param5` per mille.
    const auto extra = [&](int64_t value) { return Div(value * desc.param5, desc.param3); };

    // For a commander with a buff, the buff's owner supplies the starting value, attacker and
    // level. Anyone else starts at 0, with the caster as attacker.
    const bool standsIn = caster.heroType == HeroType::Commander && buff;
    Attack attack = standsIn ? attackOf(*buff->owner) : Attack{0, &caster, caster.level};
    switch (const Source source{desc.param2}) {
      // Without a buff no hero stands in either, so the starting attack returned here has a value
      // of 0 and the caller stops.
      case Source::BuffOwner: return buff ? attackOf(*buff->owner) : attack;
      case Source::BuffAttacker: return buff ? attackOf(*buff->attacker) : attack;
      case Source::TeamMean:
      case Source::TeamSum: return WithTeam(attack, caster, prop, source);
      // With a `param3` of 2000 and a `param5` of 500, a vehicle attack of 400 adds 400 * 500 /
      // 2000 = 100. The rate then doubles that to 200, which is half of 400. The attacker and
      // level stay those of the starting attack.
      case Source::WithVehicle: attack.value = GetProp(caster, prop) + extra(VehicleAtk(context.castParam)); break;
      case Source::WithAbsorbedShield:
        attack.value = GetProp(caster, CSPropIDType::Atk) + extra(GetProp(caster, CSPropIDType::AbsorbShield));
        break;
      default: break;
    }
    return attack;
  }

  // Attacks of 900, 1000 and 1100 at levels 50, 52 and 54 give a mean of 1000 or a sum of 3000,
  // both at level 52. The sum is added to the starting value, while the mean replaces it. The
  // attacker stays as it was.
  static Attack WithTeam(Attack attack, BattleHero& caster, CSPropIDType prop, Source source) {
    int64_t values = 0;
    int32_t levels = 0;
    int32_t count = 0;
    for (const Ptr<BattleHero> hero : BattleHeroSvc::GetAliveFriend(*caster.Battle, caster)) {
      // Summons count neither in the values nor in the divisor.
      if (hero->heroType == HeroType::Summon) continue;
      values += GetProp(*hero, prop);
      levels += hero->level;
      ++count;
    }
    // Avoids dividing by zero when no friend, or none but summons, is alive.
    if (count == 0) return attack;
    return {source == Source::TeamMean ? values / count : attack.value + values, attack.attacker, levels / count};
  }

  // Of the creature that the bullet's source rides; otherwise 0.
  static int64_t VehicleAtk(const SpellCastParam& cast) {
    if (!cast.bullet || !cast.bullet->_srcHero) return 0;
    const auto& ride = cast.bullet->_srcHero->aiData._vehicleData;
    return ride ? GetProp(*ride->vehicle, CSPropIDType::Atk) : 0;
  }
};
BRASK_EFFECT(SpellEffectSpecialAtkDmg);

// A share of the caster's maximum hit points, raised by the worse of two negative defence rates of the target.
class SpellEffectSpecialDmg_ZZZS : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int64_t hp = BattleHeroExt::GetHpMax(context.caster);
    const int64_t defence =
        std::min(GetProp(target, CSPropIDType::TotalRateDef), GetProp(target, CSPropIDType::MagicDmgReduceRate));
    // Only a negative rate counts. At -300, with a `param4` of 100 and a `param5` of 50, the bonus
    // is 3 * 50 = 150 per mille.
    const int64_t bonus = defence < 0 ? Div(-defence, desc.param4) * desc.param5 : 0;

    // The cap is measured on the same hit points and holds after the bonus. With 50000 hit points,
    // a `param2` of 100 and a bonus of 150 the amount is 5750; a `param3` of 110 cuts it to 5500.
    // A `param3` of 0 means a cap of 0, not no cap.
    const int64_t cap = hp * desc.param3 / PerMille;
    const int64_t amount = hp * desc.param2 / PerMille * (PerMille + bonus) / PerMille;
    ApplyDamage(context, target, *FixedDamage(context, target, std::min(cap, amount)));
  }
};
BRASK_EFFECT(SpellEffectSpecialDmg_ZZZS);

// Deals at once what a buff's damage over time has left, and removes the buff. The view is not told of the damage.
class SpellEffectInstantTriggerDOT : public SpellEffectOnTarget {
 public:
  // One tick is found first, either stored or worked out anew, and then multiplied by the layers
  // and the ticks left. A target without the buff is passed over silently.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleObj& battle = context.battle;
    TracePair("SpellEffectInstantTriggerDOT.DoEffectInner caster {0}-{1} target {2}-{3}", context.caster, target);
    const auto buff = SpellBuffSvc::GetBuff(target, context.desc.param1);
    if (!buff) return;
    const Dot dot = FindDot(context, *buff);
    // FindDot has already logged the reason.
    if (!dot.args) return;
    if (!buff->casterPropCache)
      return Fail(*buff, "SpellEffectInstantTriggerDOT.DoEffectInner buff {0} casterPropCache is null");

    // The stored tick holds as long as it was worked out from the caster snapshot that the buff
    // has now. A different `seq` means it must be calculated again.
    const bool isCurrent = dot.args->damageCalcParamSeq == buff->casterPropCache->seq;
    const auto hurt = isCurrent ? StoredTick(context, *buff, dot) : RecomputedTick(context, *buff, dot);
    hurt->isDot = 1;
    // A tick of 120 with 3 layers, 4000 left and an interval of 1000 gives 120 * 3 * 4 = 1440.
    // RecomputedTick has stored its amount before this point, so what it keeps is still a single
    // tick of one layer.
    hurt->damage = hurt->damage * buff->Layer * Div(buff->remainTime, buff->intervalConfig);
    BATTLE_TRACE(battle, "SpellEffectInstantTriggerDOT.DoEffectInner buff {0} layer {1} remainTime {2} damage {3}",
                 buff->DescId, buff->Layer, buff->remainTime, hurt->damage);

    // The hurt uses the buff's own caster and owner, not those of the context, and comes before
    // the removal while the buff is still in place.
    BattleHeroSvc::OnHurt(battle, *buff->caster, *buff->owner, context.castParam, context.hitIdx, *hurt);
    SpellBuffSvc::RemoveBuffObj(battle, target, *buff, SpellBuffSvc::AllLayers, BuffRemoveEvent::SpellRemove,
                                context.castParam.SpellId(), /*spellStage=*/1);
  }

 private:
  // Both members are empty when nothing was found, so the caller needs to test just one.
  struct Dot {
    Shared<EffectArgs> args;
    Shared<const NewSpellEffectDesc> row;
  };

  // The buff's id fills {0}.
  template <class... Args>
  static void Fail(const BattleBuff& buff, std::string_view format, const Args&... args) {
    BattleLogExtension::Error(buff.owner->Battle, format, buff.DescId, args...);
  }

  // The row is looked up among those of the running spell, not of the buff; recorded battles depend on it.
  static Dot FindDot(const EffectContext& context, const BattleBuff& buff) {
    const auto rows = context.castParam.spellObj->newSpellEffectDescGroup;
    if (!rows) {
      Fail(buff, "SpellEffectInstantTriggerDOT.DoEffectInner buff {0} SpellEffectDesc is null");
      return {};
    }
    for (const auto& args : buff.EffectArgs) {
      // The first usable entry wins. One with a bad index or an empty row is logged, and the
      // search goes on to the next.
      if (EffectType{args->effectType} != EffectType::DOT) continue;
      if (args->index < 0 || args->index >= Count(*rows)) {
        Fail(buff, "SpellEffectInstantTriggerDOT.DoEffectInner buff {0} invalid NewSpellEffectDesc index {1}",
             args->index);
      } else if (const auto row = rows->Find(args->index)) {
        return {args, row};
      } else {
        Fail(buff, "SpellEffectInstantTriggerDOT.DoEffectInner buff {0} no dmgDesc index {1}", args->index);
      }
    }
    Fail(buff, "SpellEffectInstantTriggerDOT.DoEffectInner buff {0} no valid DOT effect");
    return {};
  }

  static Shared<HurtDataOne> StoredTick(const EffectContext& context, const BattleBuff& buff, const Dot& dot) {
    const auto hurt =
        BattleDamageCalc::CreateDamageData(*buff.caster, *buff.owner, *buff.attacker, buff.DescId, buff.Level,
                                           SpellDamageType::Physical, SpellLostHpType::Common);
    hurt->damage = dot.args->dotDamage;
    // `param2` of this effect replaces the physical type that the record was created with.
    hurt->damageType = context.desc.param2;
    return hurt;
  }

  static Shared<HurtDataOne> RecomputedTick(const EffectContext& context, const BattleBuff& buff, const Dot& dot) {
    const auto snapshot = buff.casterPropCache;
    // The battle has one such hero for calculations. It is loaded with the snapshot right before
    // the formula runs, since it may still hold the properties of an earlier use.
    BattleHero& standIn = *context.battle.dmgCalcNpc;
    BattleDamageCalc::SetHeroPropByDmgParam(standIn, *snapshot);
    // The property and the damage type come from the buff's row, but the rate is `param3` of the
    // effect that is running now.
    const auto hurt = BattleDamageCalc::CalcDamage(context.battle, standIn, *buff.owner, context.castParam,
                                                   DamageCalSrcProp{dot.row->param1}, SpellDamageType{dot.row->param2},
                                                   /*rate=*/context.desc.param3, /*canCri=*/false, /*isDot=*/true, {});
    hurt->casterId = buff.caster->objId;
    hurt->attackId = buff.attacker->objId;

    // The amount and the `seq` belong together: a new `seq` beside an old amount would make
    // StoredTick return a tick of the wrong snapshot.
    dot.args->dotDamage = hurt->damage;
    dot.args->dotCount = 1;
    dot.args->damageCalcParamSeq = snapshot->seq;
    return hurt;
  }
};
BRASK_EFFECT(SpellEffectInstantTriggerDOT);

}  // namespace Brask
