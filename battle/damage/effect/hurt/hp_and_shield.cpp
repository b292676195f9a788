// Effects that set or move hit points and shields directly.
#include <algorithm>
#include <cstdlib>

#include "battle/buff/effect/shield/shield.h"
#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/statistics_records.h"
#include "battle/io/statistics.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

using BattleHeroExt::GetHp;
using BattleHeroExt::GetHpMax;
using BattleHeroExt::GetProp;
using namespace EffectLog;
using namespace HurtSteps;

namespace {

// Copies the hero's values as they are at the time of the call, so it has to run after the change
// that the record reports.
void StampBars(HurtDataOne& record, const BattleHero& hero) {
  HurtRecord::StampMaxima(record, hero);
  HurtRecord::StampHpAndShield(record, hero);
}

}  // namespace

// Hit points move from the healthier of caster and target to the other, until both have the same rate.
class SpellEffectBalanceHp : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    constexpr int64_t kPrecision = 10000;
    BattleHero& caster = context.caster;
    if (BattleHeroExt::IsDead(caster) || BattleHeroExt::IsDead(target)) return;
    // Compared as rates and not as points: a hero with 5000 of 10000 is healthier than one with
    // 9000 of 30000.
    const int32_t casterRate = BattleHeroExt::GetHpRate(caster);
    const int32_t targetRate = BattleHeroExt::GetHpRate(target);
    if (casterRate == targetRate) {
      return TracePair("SpellEffectBalanceHp.DoEffectInner caster {0}-{1} target {2}-{3} same rate", caster, target);
    }

    BattleHero& low = casterRate < targetRate ? caster : target;
    BattleHero& high = casterRate < targetRate ? target : caster;
    // With 2000 of 10000 and 18000 of 30000 the shared rate is 20000 * 10000 / 40000 = 5000, or
    // one half. The lower hero then wants 5000 - 2000 = 3000, which leaves the other at 15000 of
    // 30000.
    const int64_t shared = Div((GetHp(low) + GetHp(high)) * kPrecision, GetHpMax(low) + GetHpMax(high));
    const int64_t wanted = GetHpMax(low) * shared / kPrecision - GetHp(low);
    TracePair("SpellEffectBalanceHp.DoEffectInner low {0}-{1} high {2}-{3} add {4}", low, high, wanted);
    // Rates that lie very close can round to nothing to move.
    if (wanted < 1) return;

    // The giver keeps at least 1 hit point, so the exchange does not kill.
    const int64_t moved = std::min(wanted, GetHp(high) - 1);
    ChangeHp(low, moved);
    ChangeHp(high, -moved);
    // On the target even when it gained; recorded battles depend on it.
    SpellBuffEvent::OnLostHp(context.battle, target, moved);
  }

 private:
  // Changes the property directly and reports the new hit points to the view, without a hurt
  // record or the steps of ApplyDamage.
  static void ChangeHp(BattleHero& hero, int64_t change) {
    BattleHeroExt::AddProp(hero, CSPropIDType::Hp, change);
    BattleObjExt::SynHeroHpOutput(*hero.Battle, hero);
  }
};
BRASK_EFFECT(SpellEffectBalanceHp);

// Puts the target's hit points at `param1` per mille of its maximum, which can be up as well as
// down. The difference is then passed through ApplyDamage as a hurt record, and it is negative
// when the hit points rose.
class SpellEffectSetHpByRate : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    TracePair("SpellEffectSetHpByRate.DoEffectInner caster {0}-{1} target {2}-{3}", context.caster, target);
    const int64_t oldHp = GetHp(target);
    // A rate outside 0 to 1000 counts as the nearer end. With a maximum of 8000, a `param1` of 250
    // gives 2000 and one of 1500 gives the full 8000.
    const int64_t newHp = std::clamp(context.desc.param1, 0, PerMille) * GetHpMax(target) / PerMille;
    BattleHeroExt::SetHp(target, newHp);

    // The formula runs only for its draws, and the difference is taken a second time; recorded battles depend on both.
    const auto hurt = Calculate(context, target, {.rate = PerMille, .canCrit = false});
    // Replaces the formula's result, so none of the calculated amount is used.
    hurt->damage = oldHp - newHp;
    ApplyDamage(context, target, *hurt);
  }
};
BRASK_EFFECT(SpellEffectSetHpByRate);

// Kills past shields, immunities and the events of a hit.
class SpellEffectKill : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleObj& battle = context.battle;
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t healRate = desc.param1;
    const bool showsDamage = desc.param2 > 0;
    const bool hidesTarget = desc.param3 > 0;
    const bool givesEnergy = desc.param4 == 1;
    const bool counts = desc.param5 == 1;

    // Kept from before the kill, because the record, the statistics and the heal all need it once
    // the target is at 0.
    const int64_t hp = GetHp(target);
    BattleHeroExt::AddProp(target, CSPropIDType::Hp, -hp);
    // `param2` affects just the damage on the record. The lost hit points and the statistics field
    // below carry the full amount either way.
    const auto record = FixedDamage(context, target, showsDamage ? hp : 0);
    record->chgHp = -hp;
    record->statDmg = hp;
    HurtRecord::StampMaxima(*record, target);
    // The record goes straight to the view. ApplyDamage is not called, which is why the death and
    // the totals are handled by hand below.
    BattleObjExt::NotifyHurtOutput(battle, *record);
    if (hidesTarget) BattleObjExt::NotifyHeroHideState(battle, target.objId, /*hideState=*/1);
    // The last argument is the reverse of `param4`: a 1 there passes false.
    BattleHeroSvc::OnHeroDie(battle, target, caster, &context.castParam, context.hitIdx, !givesEnergy);

    // Either hero can be without a `fightInfo`, so each side is tested by itself.
    if (counts && caster.fightInfo) caster.fightInfo->Damage += std::abs(hp);
    if (counts && target.fightInfo) target.fightInfo->Hurt += std::abs(hp);
    TracePair("SpellEffectKill.DoEffectInner caster {0}-{1} target {2}-{3} hp {4}", caster, target, hp);
    // The caster heals itself by a share of what the target had left: 12000 hit points at a rate
    // of 200 give 2400.
    if (healRate > 0) {
      BattleHeroSvc::SendDamageDeal(battle, caster, caster, context.castParam, hp * healRate / PerMille, context.hitIdx,
                                    /*healShow=*/desc.param6);
    }
  }
};
BRASK_EFFECT(SpellEffectKill);

// Scales the caster's grey hit points, and refreshes the target's bars in the view.
class SpellEffectChangeGrayHp : public SpellEffectOnTarget {
 public:
  // The two heroes have separate parts: the scaling concerns the caster, while the refresh
  // concerns the target and happens in any mode.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kScaleCasters = 0;
    BattleHero& caster = context.caster;
    const int32_t mode = context.desc.param1;
    const int32_t share = context.desc.param2;
    BATTLE_TRACE(context.battle, "SpellEffectChangeGrayHp.DoEffectInner param1 {0} param2 {1}", mode, share);
    // The share is added to what is there. Grey hit points of 600 become 900 with a share of 500,
    // and a share of -1000 takes them all away.
    if (mode == kScaleCasters)
      BattleHeroExt::AddGrepHP(caster, GetProp(caster, CSPropIDType::GrepHp) * share / PerMille);
    BattleObjExt::NotifyHurtOutput(context.battle, *MakeGrepHpData(context, target));
  }

 private:
  static Shared<HurtDataOne> MakeGrepHpData(const EffectContext& context, BattleHero& target) {
    // The damage is 0 because the record is just a carrier for the bar values.
    const auto record = FixedDamage(context, target, 0);
    StampBars(*record, target);
    return record;
  }
};
BRASK_EFFECT(SpellEffectChangeGrayHp);

// Takes a share of the target's shields, and can give it to a shield of the caster.
class SpellEffectReduceShieldRemain : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const bool capped = desc.param1 == 1;
    const bool absorbs = desc.param2 == 1;
    // AbsorbBuff can create the buff, so it is called before the shield test on purpose of order:
    // the caster gets the buff even when the target has no shield and the effect ends there.
    const auto absorb = AbsorbBuff(context);
    const int64_t shield = BattleHeroExt::GetShieldValue(target);
    if (shield < 1) return;

    // A shield of 5000 and a `param3` of 400 give 2000. If capped by a property of 3000 at a
    // `param6` of 500, the total drops to 1500.
    int64_t total = desc.param3 * shield / PerMille;
    if (capped) total = std::min(total, GetProp(context.caster, CSPropIDType{desc.param5}) * desc.param6 / PerMille);

    const auto record = FixedDamage(context, target, 0);
    // Drain must run before StampBars, so that the bars show the shield that is left. The sign is
    // turned because the record holds a change.
    record->chgShield = -Drain(context, target, total);
    StampBars(*record, target);
    BattleObjExt::NotifyHurtOutput(context.battle, *record);
    BattleStatisticSvr::OnAddShield(target, context.castParam.SpellId(), -total);
    if (absorb && absorbs) Absorb(context, *absorb, total);
  }

 private:
  static Shared<BattleBuff> AbsorbBuff(const EffectContext& context) {
    BattleHero& caster = context.caster;
    const int32_t buffId = context.desc.param4;
    if (buffId < 1) return nullptr;
    if (const auto buff = SpellBuffSvc::GetBuff(caster, buffId)) return buff;
    return SpellBuffCreator::CreateBuff(context.battle, caster, caster, buffId, /*buffLevel=*/1, /*addLayer=*/1,
                                        /*duration=*/0, &context.castParam, context.hitIdx);
  }

  // Goes by the order of `shieldBuff`. Entries marked for removal may still be in the list and are
  // skipped, as are empty ones.
  static Shared<BattleBuff> OldestShield(const BattleHero& hero) {
    for (const auto& buff : hero.shieldBuff) {
      if (!buff->needRemove && buff->shieldRemain > 0) return buff;
    }
    return nullptr;
  }

  // Gives the points taken.
  static int64_t Drain(const EffectContext& context, BattleHero& target, int64_t points) {
    int64_t taken = 0;
    // Shields of 800 and 1000 drained by 1500 lose the first whole and 700 of the second. The
    // shield is looked up afresh each round because a removal can change the list. Each round
    // takes at least 1 point, so the loop ends.
    while (taken < points) {
      const auto shield = OldestShield(target);
      if (!shield) break;
      const int64_t part = std::min(points - taken, shield->shieldRemain);
      shield->shieldRemain -= part;
      taken += part;
      if (shield->shieldRemain == 0) {
        RemoveLayers(context, target, *shield, SpellBuffSvc::AllLayers);
      } else {
        RemoveEmptyLayers(context, target, *shield);
      }
    }
    return taken;
  }

  static void RemoveEmptyLayers(const EffectContext& context, BattleHero& target, BattleBuff& shield) {
    if (shield.shieldLayerMax < 1) {
      return ErrorPair(
          "SpellEffectReduceShieldRemain shieldLayerMax is 0 caster {0}-{1} target {2}-{3} buff {4}-{5} shieldRemain  "
          "{6} shieldMax {7}",
          context.caster, target, shield.objId, shield.DescId, shield.shieldRemain, shield.shieldMax);
    }
    // Rounded up, since a partly used layer still counts. With 500 per layer, 1001 points fill
    // three layers, so a shield of four loses one. The test above keeps this divisor at 1 or more.
    const int64_t filled = (shield.shieldRemain + shield.shieldLayerMax - 1) / shield.shieldLayerMax;
    if (filled < shield.Layer) RemoveLayers(context, target, shield, static_cast<int32_t>(shield.Layer - filled));
  }

  static void RemoveLayers(const EffectContext& context, BattleHero& target, BattleBuff& shield, int32_t layers) {
    // The trigger tells the removal which shield was hit, by its id and level. It is passed as a
    // bare pointer and stays alive here until the call returns.
    const auto trigger =
        BattleSpellSvc::CreateEffectTrigger(&context.caster, &target, context.castParam, context.hitIdx);
    trigger->extraParam1 = shield.DescId;
    trigger->extraParam2 = shield.Level;
    SpellBuffSvc::RemoveBuffObj(context.battle, target, shield, layers, BuffRemoveEvent::SpellRemove, shield.SpellId(),
                                context.hitIdx, trigger.get());
  }

  static void Absorb(const EffectContext& context, BattleBuff& absorb, int64_t gain) {
    BattleHero& caster = context.caster;
    const int64_t reduction = GetProp(caster, CSPropIDType::ReductionShieldRate);
    // With a reduction of 200, a gain of 1500 becomes 1200. This lowers what the caster receives,
    // not what the target lost.
    if (gain > 0 && reduction > 0) gain = (PerMille - reduction) * gain / PerMille;
    // The remaining points and the maximum grow by the same amount, so what the shield had already
    // lost stays the same.
    absorb.shieldRemain += gain;
    absorb.shieldMax += gain;
    absorb.shieldType = 0;

    // Built after the buff has its new values, and the statistics then take the change from this
    // record.
    const auto record = BuffEffectShield::MakeShieldData(caster, caster, absorb, gain);
    BattleObjExt::NotifyHurtOutput(context.battle, *record);
    BattleStatisticSvr::OnAddShield(caster, context.castParam.SpellId(), record->chgShield);
  }
};
BRASK_EFFECT(SpellEffectReduceShieldRemain);

// It leaves the shields as they are; recorded battles depend on it.
class SpellEffectSetShieldZero : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    TracePair("SpellEffectSetShieldZero.DoEffectInner caster {0}-{1} target {2}-{3}", context.caster, target);
  }
};
BRASK_EFFECT(SpellEffectSetShieldZero);

}  // namespace Brask
