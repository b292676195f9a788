// Buff effects that change what becomes of the hits that their owner takes.
#include <utility>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/record_list.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_influence_svc.h"
#include "battle/damage/hurt_records.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/cap.h"
#include "core/containers/list.h"

namespace Brask {
namespace {

bool EitherEndIsDead(const BattleBuff& buff) {
  return BattleHeroExt::IsDead(*buff.caster) || BattleHeroExt::IsDead(*buff.owner);
}

// A bearing or moving entry keeps the receiver that it was made with, even when stacking changes the buff's caster.
template <class Entry>
Entry& EntryOf(std::vector<Shared<Entry>>& entries, const BattleBuff& buff) {
  if (const auto entry = RecordList::Find(entries, &Entry::buffObjId, buff.objId)) return *entry;
  return *entries.emplace_back(MakeShared<Entry>(Entry{
      .targetObjId = buff.caster->objId, .buffObjId = buff.objId, .spellId = buff.DescId, .spellLevel = buff.Level}));
}

}  // namespace

// The buff's caster, or the owner's summons, bear a share of each large hit.
class BuffEffectDmgBear : public BuffEffectBase {
 public:
  static DmgBearParam& GetOrCreateDmgBearParam(BattleHero& hero, const BattleBuff& buff) {
    return EntryOf(hero.dmgBearList, buff);
  }

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const DmgBearType bearType{desc.param3};
    if (EitherEndIsDead(buff)) {
      BATTLE_TRACE(battle, "BuffEffectDmgBear.DoEffectInner buff:{0} caster or owner is dead", buff.DescId);
      return;
    }
    if (bearType == DmgBearType::CasterHelpOwner && buff.caster == buff.owner) {
      BATTLE_TRACE(battle, "BuffEffectDmgTrans.DoEffectInner CasterHelpOwner skip caster:{0}-{1} buff:{2} ",
                   buff.caster->objId, buff.caster->DescId, buff.DescId);
      return;
    }

    DmgBearParam& entry = GetOrCreateDmgBearParam(*buff.owner, buff);
    entry.transRate = desc.param1;
    entry.takeDamageRate = desc.param2;
    entry.bearType = bearType;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    RecordList::RemoveFirst(context.buff.owner->dmgBearList, &DmgBearParam::buffObjId, context.buff.objId);
  }
};
BRASK_EFFECT(BuffEffectDmgBear);

// The buff's caster takes a share of each hit as well.
class BuffEffectDmgTransfer : public BuffEffectBase {
 public:
  static DmgTransParam& GetOrCreateDmgTransParam(BattleHero& hero, const BattleBuff& buff) {
    return EntryOf(hero.dmgTransferList, buff);
  }

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    if (EitherEndIsDead(buff) || buff.caster == buff.owner) {
      BATTLE_TRACE(battle, "BuffEffectDmgTransfer.DoEffectInner skip caster:{0}-{1} owner:{2}-{3} buff:{4}",
                   buff.caster->objId, buff.caster->DescId, buff.owner->objId, buff.owner->DescId, buff.DescId);
      return;
    }

    DmgTransParam& entry = GetOrCreateDmgTransParam(*buff.owner, buff);
    entry.transRate = desc.param1;
    entry.unDmgRate = desc.param2;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    RecordList::RemoveFirst(context.buff.owner->dmgTransferList, &DmgTransParam::buffObjId, context.buff.objId);
  }
};
BRASK_EFFECT(BuffEffectDmgTransfer);

// Registers a block for the damage formula: a base value, a property that adds to it, and the damage that it stops.
class BuffEffectDmgTotalBlock : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const bool underOwnIndex = desc.param4 == 1;
    const DamageInfluenceNode node{.buffId = buff.DescId,
                                   .buffObjId = buff.objId,
                                   .index = underOwnIndex ? args.index : 0,
                                   .param1 = desc.param1,
                                   .param2 = desc.param2,
                                   .param3 = desc.param3};
    BattleDamageInfluenceSvc::AddDamageInfluence(*buff.owner, DamageInfluenceType::dmgBuffsTotalBlock,
                                                 MakeShared<DamageInfluenceNode>(node));
  }

  // The node of a later row that registered under index 0 outlives its buff; recorded battles depend on it.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BattleDamageInfluenceSvc::RemoveDamageInfluence(*context.buff.owner, DamageInfluenceType::dmgBuffsTotalBlock,
                                                    context.buff.objId, context.args.index);
  }
};
BRASK_EFFECT(BuffEffectDmgTotalBlock);

// Returns a share of the damage taken to whoever caused the activating event.
class BuffEffectConditionBackHurt : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const auto trigger = castParam.effectTrigger;
    if (!trigger || !trigger->triggerCaster) return;
    BattleHero& owner = *buff.owner;
    BattleHero& attacker = *trigger->triggerCaster;

    const int64_t thousandths = TakeSourceValue(desc, owner, *trigger) * desc.param3;
    if (thousandths < PerMille || !MayReturnTo(context, attacker)) return;

    const auto hurt = BattleDamageCalc::CreateDamageData(owner, attacker, owner, buff.DescId, buff.Level,
                                                         SpellDamageType::Physical, SpellLostHpType::Common);
    hurt->damage = Capped(context, thousandths / PerMille);
    hurt->damageType = desc.param2;
    BattleHeroSvc::OnDamageRebound(battle, owner, attacker, castParam, *hurt);
    BattleObjExt::NotifyHurtOutput(battle, *hurt);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  enum class Source : int32_t { Damage = 1, DamageAfterBlock = 2, RunningTotal = 3 };

  // The running total is spent even when nothing is returned.
  static int64_t TakeSourceValue(const NewSpellEffectDesc& desc, BattleHero& owner, const EffectTrigger& trigger) {
    if (Source{desc.param1} == Source::Damage) return trigger.eventValue;
    // This source is named by the column of the damage type; the tables depend on it.
    if (Source{desc.param2} == Source::DamageAfterBlock) return trigger.eventValue2;
    if (Source{desc.param1} != Source::RunningTotal || !owner.TotalDmgBuff) return 0;
    int64_t& total = owner.TotalDmgBuff->totalBeHurtDamage;
    return total > 0 ? std::exchange(total, 0) : total;
  }

  static bool MayReturnTo(const BuffEffectContext& context, BattleHero& attacker) {
    const auto& [battle, buff, args, desc] = context;
    if (BattleHeroExt::IsDead(*buff.owner) || BattleHeroExt::IsDead(attacker)) return false;
    if (attacker.heroType == HeroType::Commander) return false;
    return SpellConditionSvc::CheckCasterTargetCondition(battle, *buff.owner, &attacker, desc.param4, desc.param5,
                                                         desc.param6, nullptr);
  }

  static int64_t Capped(const BuffEffectContext& context, int64_t amount) {
    const bool capByAtk = context.desc.param7 == 1;
    const int64_t cap =
        BattleHeroExt::GetProp(*context.buff.caster, CSPropIDType::Atk) * context.desc.param8 / PerMille;
    return capByAtk ? CapIfPositive(amount, cap) : amount;
  }
};
BRASK_EFFECT(BuffEffectConditionBackHurt);

// A share of the hit points lost turns grey. The rate is set, not added, so the latest run wins.
class BuffEffectHurtAddGrayHp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    BattleHeroExt::SetProp(*context.buff.owner, CSPropIDType::HurtAddGrepHpRate, context.desc.param1);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BattleHeroExt::SetProp(*context.buff.owner, CSPropIDType::HurtAddGrepHpRate, 0);
  }
};
BRASK_EFFECT(BuffEffectHurtAddGrayHp);

// Adds a buff when enough normal hits fall into a sliding window, which is sampled at each interval.
class BuffEffectHurtHzCheck : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const int32_t windowMs = desc.param1;
    const int32_t leastHits = desc.param2;
    const int32_t buffId = desc.param3;
    const int32_t cooldownMs = desc.param4;
    if (buff.intervalConfig <= 0 || windowMs <= 0) {
      BattleLogExtension::Error(battle, "BuffEffectHurtHzCheck.DoEffectInner error param {0} {1} {2}", buff.DescId,
                                buff.intervalConfig, windowMs);
      return;
    }

    BattleHero& owner = *buff.owner;
    std::vector<int64_t>& samples = args.argList;
    while (Count(samples) > windowMs / buff.intervalConfig) RemoveAt(samples, 0);
    samples.push_back(owner.beNormalHurtCount);

    int64_t& lastAddedMs = args.arg1;
    const int32_t now = BattleControl::GetBattleShowTimeMs(battle);
    if (cooldownMs > 0 && lastAddedMs > 0 && now < lastAddedMs + cooldownMs) return;
    if (samples.back() - samples.front() < leastHits) return;

    lastAddedMs = now;
    SpellEffectAddBuff::AddBuff(battle, *buff.caster, owner, buffId, buff.Level, /*addLayer=*/1, /*duration=*/0,
                                &castParam, /*hitIdx=*/1);
    samples.assign(1, owner.beNormalHurtCount);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}
};
BRASK_EFFECT(BuffEffectHurtHzCheck);

}  // namespace Brask
