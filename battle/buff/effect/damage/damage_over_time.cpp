// Buff effects that deal one hit at each run.
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/damage/buff_hit.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/damage/damage_calc.h"
#include "battle/damage/damage_snapshot.h"
#include "battle/damage/effect/target_hp_rate_damage.h"
#include "battle/damage/hurt_records.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_buff_step_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

using BattleHeroExt::GetHpMax;

// In every row of this file, `param2` is the damage type.
Shared<HurtDataOne> CalcHit(const BuffEffectContext& context, SpellCastParam& castParam, BattleHero& source,
                            BattleHero& target, DamageCalSrcProp srcProp, int64_t rate, bool canCri = true) {
  // Passes isDot as false. BuffEffectDOT does not come through here, since it needs that flag set
  // and may calculate from a snapshot.
  return BattleDamageCalc::CalcDamage(context.battle, source, target, castParam, srcProp,
                                      SpellDamageType{context.desc.param2}, rate, canCri, /*isDot=*/false, {});
}

// A hit on the owner that bypasses the formula.
Shared<HurtDataOne> FixedHit(const BuffEffectContext& context, const BattleHero& attacker, int64_t damage) {
  const BattleBuff& buff = context.buff;
  // The buff's caster and the attacker are separate arguments, so a hit can belong to one hero and
  // be struck by another. The physical type given here is replaced by the row's type below.
  const auto hurt = BattleDamageCalc::CreateDamageData(*buff.caster, *buff.owner, attacker, buff.DescId, buff.Level,
                                                       SpellDamageType::Physical, SpellLostHpType::Common);
  hurt->damage = damage;
  hurt->damageType = context.desc.param2;
  return hurt;
}

// The owner, or whoever caused the activating event. None, with the error line (whose placeholder is the buff's id),
// when nobody did.
Ptr<BattleHero> PickVictim(const BuffEffectContext& context, const SpellCastParam& castParam, bool strikesBack,
                           std::string_view noStrikerLine) {
  if (!strikesBack) return context.buff.owner;
  // Both the trigger and its caster can be absent. The callers return on a null victim before they
  // reach the formula, so such a run deals no damage.
  if (castParam.effectTrigger && castParam.effectTrigger->triggerCaster) return castParam.effectTrigger->triggerCaster;
  BattleLogExtension::Error(context.battle, noStrikerLine, context.buff.DescId);
  return nullptr;
}

// Cut to 32 bits; recorded battles depend on it.
int32_t ExtraDamage(int64_t value, int32_t rate) { return static_cast<int32_t>(value * rate / PerMille); }

}  // namespace

// The formula runs once for each snapshot of the caster; later runs repeat its result for the layers of the moment.
class BuffEffectDOT : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    const auto snapshot = buff.casterPropCache;
    // The damage rests on the caster's properties as captured in the snapshot, so without one the
    // run ends with an error and no hit.
    if (!snapshot) {
      BattleLogExtension::Error(battle, "BuffEffectDOT.DoEffectInner hero {0} buff {1} no DamageCalcParam",
                                buff.owner->objId, buff.DescId);
      return;
    }
    // The snapshot must come from the buff's own caster, or the hit would be credited to one hero
    // and calculated from another.
    if (buff.caster->objId != snapshot->heroObjId) {
      BattleLogExtension::Error(
          battle, "BuffEffectDOT.DoEffectInner hero {0} buff {1} caster {2} not DamageCalcParam caster {3}",
          buff.owner->objId, buff.DescId, buff.caster->objId, snapshot->heroObjId);
      return;
    }

    // The sequence number tells whether the stored amount still belongs to the current snapshot.
    // If the first run under snapshot 7 calculates 120, later runs repeat 120 without the formula
    // until a snapshot with another number arrives. Until then, changes to the owner's properties
    // do not alter the amount either.
    const auto hurt = args.damageCalcParamSeq == snapshot->seq ? FixedHit(context, *buff.attacker, args.dotDamage)
                                                               : CalcOneLayer(context, castParam, *snapshot);
    // Set for both branches, because FixedHit does not mark its hit as damage over time.
    hurt->isDot = 1;
    // The stored amount is for one layer and is not changed here, so the product does not build up
    // from run to run: 120 at three layers deals 360, and 120 again once one layer is left.
    if (buff.Layer > 1) hurt->damage *= buff.Layer;
    BuffHit::Deal(battle, *buff.caster, *buff.owner, castParam, hitIdx, *hurt);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectDOT.RemoveEffectInner");
  }

 private:
  static Shared<HurtDataOne> CalcOneLayer(const BuffEffectContext& context, SpellCastParam& castParam,
                                          const DamageCalcParam& snapshot) {
    const auto& [battle, buff, args, desc] = context;
    // The battle has one such helper hero, and loading it overwrites what the previous calculation
    // left there. It therefore has to be filled right before the formula reads it.
    BattleDamageCalc::SetHeroPropByDmgParam(*battle.dmgCalcNpc, snapshot);
    // With param4 1 the caster's present properties are used instead of the captured ones, but
    // still just once for a snapshot, as the result is stored all the same.
    const bool fromLiveCaster = desc.param4 == 1;
    BattleHero& source = fromLiveCaster ? *buff.caster : *battle.dmgCalcNpc;
    // Critical hits are off; a lucky one would otherwise be stored and repeated by the later runs.
    const auto hurt = BattleDamageCalc::CalcDamage(battle, source, *buff.owner, castParam,
                                                   DamageCalSrcProp{desc.param1}, SpellDamageType{desc.param2},
                                                   /*rate=*/desc.param3, /*canCri=*/false, /*isDot=*/true, {});
    // The source may have been the helper hero, so the hit is made to name the real caster and
    // attacker.
    hurt->casterId = buff.caster->objId;
    hurt->attackId = buff.attacker->objId;
    // Stored before the caller multiplies by the layers. The amount and the sequence number must
    // be written together, since a matching number is what makes the next run use the amount.
    args.dotDamage = hurt->damage;
    args.dotCount = 1;
    args.damageCalcParamSeq = snapshot.seq;
    return hurt;
  }
};
BRASK_EFFECT(BuffEffectDOT);

// A share of the hit points that the owner has lost under the buff, or the hit that a spell left on the buff.
class BuffEffectDmgByBuffTimeLoseHp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const BattleBuff& buff = context.buff;
    if (BattleHeroExt::IsDead(*buff.owner)) return;
    const auto hurt = MakeHit(context);
    if (hurt) BuffHit::Deal(context.battle, *buff.caster, *buff.owner, castParam, hitIdx, *hurt);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectDmgByBuffTimeLoseHp.RemoveEffectInner");
  }

 private:
  // Read from param4. A value outside these two produces no hit.
  enum class Source : int32_t { LostHp = 0, StoredHit = 1 };

  static Shared<HurtDataOne> MakeHit(const BuffEffectContext& context) {
    const BattleBuff& buff = context.buff;
    const Source source{context.desc.param4};
    // This hands over the record that lies on the buff, not a fresh one, so a change made to it
    // while it is dealt is still there at the next run. It is null when no hit was left.
    if (source != Source::LostHp) return source == Source::StoredHit ? buff.YRDMNKHurtData : nullptr;

    // Measured against the owner's lost hit points at the time the buff was added. If that was
    // 2000 and is now 5000, param3 200 gives 200 * 3000 / 1000 = 600.
    const int64_t damage = context.desc.param3 * (buff.owner->lostHp - buff.ownerLostHpOnBuffAdd) / PerMille;
    // A loss too small to yield one point, such as 4 at param3 200, deals no hit at all rather
    // than one of zero.
    if (damage < 1) return nullptr;
    const auto hurt = FixedHit(context, *buff.caster, damage);
    // Replaces the common type that FixedHit has set.
    hurt->lostHpType = context.desc.param1;
    return hurt;
  }
};
BRASK_EFFECT(BuffEffectDmgByBuffTimeLoseHp);

// The formula's damage plus a share of the caster's defence.
class BuffEffectDmgByDef : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const auto victim = PickVictim(context, castParam, /*strikesBack=*/desc.param5 == 1,
                                   "BuffEffectDmgByDef.DoEffectInner not effectTrigger.triggerCaster buff:{0}");
    if (!victim) return;

    BattleHero& caster = *context.buff.caster;
    const auto hurt = CalcHit(context, castParam, caster, *victim, DamageCalSrcProp{desc.param1}, /*rate=*/desc.param3);
    // Added after the formula, so the formula's own adjustments do not touch this part. With 500
    // defence and param4 300 it adds 150, which turns a hit of 800 into 950. The defence is the
    // caster's, not the victim's.
    hurt->damage += ExtraDamage(BattleHeroExt::GetProp(caster, CSPropIDType::Def), /*rate=*/desc.param4);
    BuffHit::Deal(context.battle, caster, *victim, castParam, hitIdx, *hurt);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}
};
BRASK_EFFECT(BuffEffectDmgByDef);

// A rate that grows with the layers, plus a share of the victim's maximum hit points once they are full.
class BuffEffectDmgByBuffLayer : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    const auto victim = PickVictim(context, castParam, /*strikesBack=*/desc.param4 == 1,
                                   "BuffEffectDmgByBuffLayer.DoEffectInner not effectTrigger.triggerCaster buff:{0}");
    if (!victim) return;

    BattleHero& caster = *buff.caster;
    const int32_t layers = desc.param7 == 1 ? buff.OldLayer : buff.Layer;
    // With param1 200, param6 100 and three layers the rate is 700; param6 is the part that does
    // not depend on the layers.
    const int32_t rate = desc.param1 * layers + desc.param6;
    const auto srcProp = desc.param5 == 1 ? DamageCalSrcProp::CurHpMax : DamageCalSrcProp::Atk;
    const auto hurt = CalcHit(context, castParam, caster, *victim, srcProp, rate);

    const auto row = SpellBuffDescMgr::Instance().GetConfig(buff.DescId, buff.Level);
    // A victim with 20000 maximum hit points and param3 50 takes 1000 more, on top of what the
    // formula gave. If the buff has no row at its level, this share is left out and the hit is
    // still dealt.
    if (row && buff.Layer >= row->layerMax) hurt->damage += ExtraDamage(GetHpMax(*victim), /*rate=*/desc.param3);
    BuffHit::Deal(battle, caster, *victim, castParam, hitIdx, *hurt);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}
};
BRASK_EFFECT(BuffEffectDmgByBuffLayer);

// Damage from a table, by how often the owner has been attacked under the buff.
class BuffEffectDmgByAttacked : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const BattleBuff& buff = context.buff;
    BattleHero& owner = *buff.owner;
    // The owner's count runs on across buffs, so the value noted when this buff was added is
    // subtracted: 12 now and 9 then make 3 attacks.
    const int32_t times = owner.attackedCount - buff.ownerAttackedCountOnBuffAdd;
    const auto step = GetDmgDesc(context.battle, buff, times);
    // Leaves before the formula, so a run without a step makes none of its draws.
    if (!step) return TraceBuffEffect(context, "BuffEffectDmgByAttacked.DoEffectInner no row", "attacked", times);

    // The formula's amount is thrown away, but its draws count.
    const auto hurt = CalcHit(context, castParam, *buff.caster, owner, DamageCalSrcProp::Atk, PerMille);
    // Decides how the step's number is read. For an owner with 10000 maximum hit points, a step of
    // 80 means 800 damage as a share and 80 as a plain amount.
    const bool isShareOfHpMax = context.desc.param1 == 1;
    hurt->damage = isShareOfHpMax ? GetHpMax(owner) * step->damage / PerMille : step->damage;
    BuffHit::Deal(context.battle, *buff.caster, owner, castParam, hitIdx, *hurt);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  // The last step that has been reached, or none.
  static Ptr<const SpellBuffEffectDmgByAttackedDesc> GetDmgDesc(const BattleObj& battle, const BattleBuff& buff,
                                                                int32_t times) {
    const auto steps = SpellBuffEffectDmgByAttackedDescMgr::Instance().GetGroup(buff.DescId);
    if (!steps) {
      BattleLogExtension::Error(battle, "BuffEffectDmgByAttacked.GetDesc no buff {0} desc", buff.DescId);
      return nullptr;
    }
    Ptr<const SpellBuffEffectDmgByAttackedDesc> reached;
    // Keeps the last match and not the largest, so the table has to list its steps by rising
    // attackedCount. With steps at 1, 3 and 5, four attacks reach the step at 3, and no attack
    // reaches none.
    for (const auto& [idx, step] : *steps) {
      if (step->attackedCount <= times) reached = step;
    }
    return reached;
  }
};
BRASK_EFFECT(BuffEffectDmgByAttacked);

// A share of the owner's maximum hit points or of what the caster has suffered, capped by somebody's property.
class BuffEffectBuffOwnerHpRateDamage : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    int64_t amount = Amount(buff, desc);
    // While param4 is below 1, param7 is not looked at. Its 0 would otherwise name the buff's
    // caster as the holder of a cap.
    const CapHolder holder = desc.param4 >= 1 ? CapHolder{desc.param7} : CapHolder::None;
    // No holder, or a number that Resolve does not know, leaves the amount uncapped.
    if (const auto capper = Resolve(holder, buff, castParam)) {
      amount = SpellEffectTargetHpRateDamage::CheckDmgMax(amount, desc, *capper);
    }

    const bool fromOwner = holder == CapHolder::Owner;
    // The amount is already final apart from what the formula does with it, and goes in where the
    // other effects here pass a per mille rate. When the owner holds the cap, it is also the
    // formula's source.
    const auto hurt = CalcHit(context, castParam, fromOwner ? *buff.owner : *buff.caster, *buff.owner,
                              DamageCalSrcProp::TransRate, amount, /*canCri=*/desc.param9 != 1);
    // The formula was given the owner as its source, so the hit is credited to the buff's caster
    // again.
    if (fromOwner) hurt->casterId = buff.caster->objId;
    BuffHit::Deal(battle, *buff.caster, *buff.owner, castParam, hitIdx, *hurt);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  enum class Base : int32_t { CasterLostHp = 1, CasterCappedHits = 2 };
  // None needs a value of its own because 0 is a real holder.
  enum class CapHolder : int32_t { None = -1, BuffCaster = 0, Owner = 1, ActivationCaster = 2 };

  static int64_t Amount(const BattleBuff& buff, const NewSpellEffectDesc& desc) {
    int64_t rate = desc.param1;
    const int32_t ratePerLayer = desc.param6;
    // With param1 100, param6 20 and three layers the rate is 160, which is 1600 of 10000 hit
    // points. An effect that is active on the buff's removal counts the old layers instead of the
    // present ones.
    if (ratePerLayer >= 1) rate += ratePerLayer * (buff.activeOnBuffRemove ? buff.OldLayer : buff.Layer);

    switch (Base{desc.param8}) {
      case Base::CasterLostHp: return rate * buff.caster->lostHp / PerMille;
      case Base::CasterCappedHits: {
        int64_t total = 0;
        // Adds up what is noted on the caster's hit caps, the list that BuffEffectSetBeHurtMaxDmg
        // fills. The rate plays no part in this case, and a caster without caps gives 0.
        for (const auto& cap : buff.caster->hurtMaxDmgList) total += cap->totalDmg;
        return total;
      }
      default: return rate * GetHpMax(*buff.owner) / PerMille;
    }
  }

  static Ptr<BattleHero> Resolve(CapHolder holder, const BattleBuff& buff, const SpellCastParam& castParam) {
    switch (holder) {
      case CapHolder::BuffCaster: return buff.caster;
      case CapHolder::Owner: return buff.owner;
      case CapHolder::ActivationCaster: return castParam.caster;
      default: return nullptr;
    }
  }
};
BRASK_EFFECT(BuffEffectBuffOwnerHpRateDamage);

}  // namespace Brask
