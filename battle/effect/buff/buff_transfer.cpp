// Effects that turn one buff into another, or carry a buff or an event's value to another creature.
#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_const.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/spell_obj.h"
#include "config/battle/spell_buff_group_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using namespace SpellSteps;

// Turns a share of the layers of one buff on the target into layers of another, which keeps the
// level of the first and is credited to the caster of the effect.
class SpellEffectConvBuff : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t sourceId = desc.param1;
    const int32_t newId = desc.param2;
    const int32_t rate = desc.param3;
    BATTLE_TRACE(context.battle, "SpellEffectConvBuff.DoEffectInner caster {0}-{1} target {2}-{3} buff {4} to {5}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, sourceId, newId);
    // This shared handle keeps the buff object alive, so its level can still be read after it has
    // been removed below.
    const auto source = SpellBuffSvc::GetBuff(target, sourceId);
    if (!source) {
      BATTLE_TRACE(context.battle, "SpellEffectConvBuff.DoEffectInner target {0} buff {1} not exist", target.objId,
                   sourceId);
      return;
    }
    // The rate is in thousandths and the result is rounded down: 3 layers at 500 give 1. It is
    // worked out before the removal, while the source still has its layers.
    const int32_t layers = source->Layer * rate / PerMille;
    // Leaving here, ahead of the removal, means that a source too small to convert is not lost.
    if (layers < 1) {
      BATTLE_TRACE(context.battle,
                   "SpellEffectConvBuff.DoEffectInner target {0} buff {1} layer {2} conv rate {3} new buff layer is 0",
                   target.objId, sourceId, source->Layer, rate);
      return;
    }

    const bool keepsSource = desc.param4 != 0;
    // The source goes with all its layers, even when the rate turned only a part of them into the
    // new buff.
    if (!keepsSource) {
      SpellBuffSvc::RemoveBuffObj(context.battle, target, *source, source->Layer, BuffRemoveEvent::SpellRemove,
                                  context.castParam.SpellId(), 1);
    }
    CreateBuff(context, context.caster, target, newId, source->Level, layers, /*duration=*/desc.param5);
    BATTLE_TRACE(context.battle, "SpellEffectConvBuff.DoEffectInner new buff {0} layer {1} level {2}", newId, layers,
                 source->Level);
  }
};
BRASK_EFFECT(SpellEffectConvBuff);

// Passes the running buff on to the target. The row's `arg1` on each link counts the transfers that led to it.
class SpellEffectBuffTrans : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    SpellCastParam& cast = context.castParam;
    // The effect works only from inside a buff, since that buff is the thing passed on.
    const auto running = cast.Buff();
    if (!running) {
      BattleLogExtension::Error(context.battle, "SpellEffectBuffTrans.DoEffectInner spell:{0} is not buff",
                                cast.SpellId());
      return;
    }
    const auto chain = ChainOf(context, *running);
    const int32_t mostTransfers = desc.param1;
    // With `param1` at 3, a link whose count is 2 may still pass the buff on, and the one this
    // makes has 3 and stops.
    if (chain->arg1 >= mostTransfers) {
      BATTLE_TRACE(context.battle, "SpellEffectBuffTrans.DoEffectInner caster:{0}-{1} transNum:{2}>={3}",
                   context.caster.objId, context.caster.DescId, chain->arg1, mostTransfers);
      return;
    }

    // The creature that has the buff now becomes the attacker for the next link. This must be set
    // before CreateBuff, which gets the same cast through the context.
    cast.newBuffAttacker = running->owner;
    const int32_t duration = desc.param3;
    // The new link keeps the caster of the running buff, not the caster of this effect, along with
    // its id, level and layers.
    const auto link =
        CreateBuff(context, *running->caster, target, running->DescId, running->Level, running->Layer, duration);
    if (!link) {
      BattleLogExtension::Error(context.battle,
                                "SpellEffectBuffTrans.DoEffectInner spell:{0} create newBuff:{1}-{2}-{3} fail",
                                cast.SpellId(), running->DescId, running->Level, running->Layer);
      return;
    }
    link->ReboundSrcHero = link->owner->objId;
    // The count is written on the new link and the running buff keeps its own, so passing one buff
    // to several targets gives each link the same count.
    ChainOf(context, *link)->arg1 = chain->arg1 + 1;
    // The change builds up along the chain: with 100 on the running buff and 50 in `param2`, the
    // link gains 150. It is added, so a rate that the link already has is kept.
    link->DmgHealReviseRate += running->DmgHealReviseRate + desc.param2;
    BATTLE_TRACE(context.battle,
                 "SpellEffectBuffTrans.DoEffectInner caster {0}-{1} target {2}-{3} duration {4} buff {5}-{6}-{7}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, duration, running->DescId,
                 running->Level, running->Layer);
  }

 private:
  // The arguments are stored on the buff under this effect's number and type, and are made when
  // absent. That is why callers use the result without a check.
  static Shared<EffectArgs> ChainOf(const EffectContext& context, BattleBuff& buff) {
    return BattleSpellSvc::CreateEffectArgsIfNull(context.battle, buff, context.desc.effectNo, context.desc.effectType);
  }
};
BRASK_EFFECT(SpellEffectBuffTrans);

// Moves a group of buffs from whoever holds them onto the target; with no holder it gives a first one.
class SpellEffectMRYMBuffTrans : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    auto spell = BattleSpellSvc::GetHeroSpell(context.caster, desc.param3);
    // The second spell is looked up only when the caster lacks the first. A first spell at level 0
    // does not lead to it, and ends the effect below.
    if (!spell) spell = BattleSpellSvc::GetHeroSpell(context.caster, desc.param4);
    if (!spell || spell->Level < 1) return;
    const auto group = SpellBuffGroupDescMgr::Instance().GetConfig(desc.param1);
    if (!group) {
      BattleLogExtension::Error(context.battle, "SpellEffectMRYMBuffTrans.DoEffectInner error groupId {0}",
                                desc.param1);
      return;
    }

    const auto holder = FindHolder(context, target, *group);
    if (!holder) {
      // The level of the spell is used only for this first buff. Buffs that are moved keep the
      // level they had.
      GiveBuff(context, target, desc.param2, spell->Level);
      return;
    }
    // The holder can be the target itself, and then each buff is taken off and put back on the
    // same creature.
    for (const int32_t buffId : group->UsedSpellIds()) Move(context, *holder, target, buffId);
  }

 private:
  // Buffs that the running cast has made do not count.
  static Ptr<BattleHero> FindHolder(const EffectContext& context, BattleHero& target, const SpellBuffGroupDesc& group) {
    const auto holds = [&](const BattleHero& hero) {
      return std::ranges::any_of(group.UsedSpellIds(), [&](int32_t buffId) {
        const auto buff = SpellBuffSvc::GetBuff(hero, buffId);
        // An equal number means that this cast made the buff. At cast 40 a buff from 39 counts and
        // one from 40 does not, so a buff just given is not taken as a reason to move it on.
        return buff && buff->castSpellSeq < context.castParam.CastSeq;
      });
    };
    // The target comes first, then the caster's living enemies in list order, and the search ends
    // at the first holder. The buffs of a second holder stay where they are.
    if (holds(target)) return &target;
    for (const auto enemy : BattleHeroSvc::GetAliveEnemy(context.battle, context.caster)) {
      if (holds(*enemy)) return enemy;
    }
    return nullptr;
  }

  // Moves one buff of the group with its level and all its layers, and skips an id that the holder
  // lacks. The cast number is not tested again here.
  static void Move(const EffectContext& context, BattleHero& from, BattleHero& to, int32_t buffId) {
    const auto buff = SpellBuffSvc::GetBuff(from, buffId);
    if (!buff || buff->Layer < 1) return;
    // The count is copied before the removal, which takes all the layers away.
    const int32_t layers = buff->Layer;
    SpellBuffSvc::RemoveBuff(context.battle, from, buffId, SpellBuffSvc::AllLayers, BuffRemoveEvent::System,
                             context.castParam.SpellId(), context.hitIdx);
    GiveBuff(context, to, buffId, buff->Level, layers);
  }
};
BRASK_EFFECT(SpellEffectMRYMBuffTrans);

// Adds a buff that remembers the value of the event behind the cast.
class SpellEffectCNZDListenBuff : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BATTLE_TRACE(context.battle, "SpellEffectCNZDListenBuff.DoEffectInner caster {0}-{1}", context.caster.objId,
                 context.caster.DescId);
    const auto trigger = context.castParam.effectTrigger;
    const auto receiver = PickReceiver(context, target);
    // Without an event there is no value to remember, so the buff is not added at all.
    if (!trigger || !receiver) return;

    const auto buff = GiveBuff(context, *receiver, desc.param1, std::max(desc.param3, 1), /*layers=*/desc.param2,
                               /*duration=*/desc.param4);
    // The value is written after GiveBuff returns, so whatever runs while the buff is being added
    // does not see it yet. A refused buff gives none, hence the test.
    if (buff) buff->createEventParam = trigger->eventValue;
  }

 private:
  enum class Receiver { Target, Caster, TriggerCaster };

  // An unknown value of `param5` gives none and so no buff, with no fallback to the target.
  static Ptr<BattleHero> PickReceiver(const EffectContext& context, BattleHero& target) {
    switch (Receiver{context.desc.param5}) {
      case Receiver::Target: return &target;
      case Receiver::Caster: return &context.caster;
      case Receiver::TriggerCaster: return TriggerCaster(context.castParam);
      default: return nullptr;
    }
  }
};
BRASK_EFFECT(SpellEffectCNZDListenBuff);

}  // namespace Brask
