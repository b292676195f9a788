// Buff effects that change how often and how much: the firings of an event, the buff's own rows and layer limit, and
// the bullets of a cast.
#include <algorithm>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/rules/buff_conditions.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_modifiers.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/base/cap.h"

namespace Brask {

// Raises the activating event several more times, under the same trigger.
class BuffEffectTriggerEventMoreCount : public BuffEffectBase {
 public:
  // Bounds the firings of one run, whatever the row's count and property bonus come to.
  static constexpr int16_t MaxIterations = 20;

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const auto trigger = castParam.effectTrigger;
    // Claiming comes before the manual check, so a trigger turned down below still counts as the
    // one handled last.
    if (!trigger || !ClaimTrigger(args, *trigger)) return;
    const bool onlyManual = desc.param6 == 1;
    const auto triggerCast = trigger->triggerSpellCastParam;
    // An event that no cast stands behind passes, even when the row asks for manual spells.
    if (onlyManual && triggerCast && !BattleSpellSvc::IsManualSpell(triggerCast->spellObj.get())) return;

    const int32_t count = FiringCount(buff, desc);
    const BuffEffectEvent event = EventOfRow(buff, desc);
    BattleHero& hero = ChangeTarget(Listener{desc.param5}, buff, *trigger);
    // The same trigger goes into each firing, so if one of them runs this row again, ClaimTrigger
    // sees the same cast and target and refuses. A count below 1 fires nothing.
    for (int32_t i = 0; i < std::min<int32_t>(count, MaxIterations); ++i) {
      SpellBuffEvent::ActiveBuffOnEvent(battle, hero, event, 0, trigger.get());
      BATTLE_TRACE(battle, "BuffEffectTriggerEventMoreCount.DoEffectInner buff {0} hero {1}-{2} event {3} {4} of {5}",
                   buff.DescId, hero.objId, hero.DescId, event, i + 1, count);
    }
    // Reported after the loop: with a count of 25, 20 firings have happened and the other 5 are
    // dropped.
    if (count > MaxIterations) {
      BattleLogExtension::Error(battle,
                                "SpellEffectTriggerEventMoreCount.DoEffect:【ERROR】: Reached maximum iteration limit; "
                                "maxIterations:{0}, spellId:{1}",
                                MaxIterations, castParam.SpellId());
    }
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  // Values of param5. Any other number means the buff's owner.
  enum class Listener : int32_t { BuffCaster = 1, TriggerTarget = 2, TriggerCaster = 3 };

  // False for the cast and target handled last, which keeps the row from answering its own firings.
  static bool ClaimTrigger(EffectArgs& args, const EffectTrigger& trigger) {
    // One pair is remembered, not a list. Within one cast, target A straight after A is refused,
    // but the order A, B, A is answered three times.
    const uint32_t targetId = trigger.TriggerTargetId();
    if (args.TriggeredEventSeq == trigger.triggerSpellCastSeq && args.TriggeredTargetObjId == targetId) return false;
    args.TriggeredEventSeq = trigger.triggerSpellCastSeq;
    args.TriggeredTargetObjId = targetId;
    return true;
  }

  static void MaybeChangeTriggerCount(const BattleHero& hero, int32_t needPropId, int32_t increaseValue,
                                      int32_t& triggerCount) {
    // Guards the division, so a row with no step size simply gets no bonus. A property of 2500
    // with a step of 1000 adds 2.
    if (increaseValue <= 0) return;
    triggerCount += static_cast<int32_t>(BattleHeroExt::GetProp(hero, CSPropIDType{needPropId}) / increaseValue);
  }

  // The bonus comes from a property of the buff's caster, not its owner. The limit is applied
  // last, so it covers the bonus as well as the base count in param1.
  static int32_t FiringCount(const BattleBuff& buff, const NewSpellEffectDesc& desc) {
    const int32_t limit = desc.param4;
    int32_t count = desc.param1;
    MaybeChangeTriggerCount(*buff.caster, desc.param2, desc.param3, count);
    return CapIfPositive(count, limit);
  }

  // A row may have an event of its own, found by its effect number. Where that is None, the event
  // of the whole buff is raised.
  static BuffEffectEvent EventOfRow(const BattleBuff& buff, const NewSpellEffectDesc& desc) {
    const BuffEffectEvent event = SpellBuffSvc::GetBuffActiveEventByIdx(buff, desc.effectNo).event;
    return event != BuffEffectEvent::None ? event : buff.totalActiveEvent;
  }

  static BattleHero& ChangeTarget(Listener listener, const BattleBuff& buff, const EffectTrigger& trigger) {
    Ptr<BattleHero> hero;
    switch (listener) {
      case Listener::BuffCaster: hero = buff.caster; break;
      case Listener::TriggerTarget: hero = trigger.triggerTarget; break;
      case Listener::TriggerCaster: hero = trigger.triggerCaster; break;
      default: break;
    }
    // The trigger may have no caster or target, and then the owner listens, so the result is
    // always a real creature.
    return hero ? *hero : *buff.owner;
  }
};
BRASK_EFFECT(BuffEffectTriggerEventMoreCount);

// Each run adds to one column of another row of the same buff, which works on its own clone of the rows.
class BuffEffectModifyEffect : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const BattleHero& owner = *context.buff.owner;
    // Returns before arg1 changes, so a skipped run leaves nothing for the removal to undo.
    if (BattleHeroExt::IsDead(owner)) {
      BATTLE_TRACE(context.battle, "BuffEffectModifyEffect.DoEffectInner hero {0}-{1} buff {2} owner is dead",
                   owner.objId, owner.DescId, context.buff.DescId);
      return;
    }
    // Adds up what Modify returns rather than param3 itself, because removal works from this sum.
    context.args.arg1 += Modify(context, context.desc.param3);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    // Takes back the sum of the runs in one step: returns of 100 and 60 leave 160 in arg1, and
    // -160 is passed here. There is no test for a dead owner, so the change is undone then too.
    Modify(context, -static_cast<int32_t>(context.args.arg1));
  }

 private:
  // param1 picks the row and param2 the column. Runs and removal both come through here, so they
  // address the same cell under the same maximum.
  static int32_t Modify(const BuffEffectContext& context, int32_t amount) {
    const auto& [battle, buff, args, desc] = context;
    return BattleSpellModify::ModifySpellEffect(battle, desc.id, *buff.newSpellEffectDescGroup,
                                                /*effectIndex=*/desc.param1, SpellEffectDescModifyType{desc.param2},
                                                amount, /*maxValue=*/desc.param4);
  }
};
BRASK_EFFECT(BuffEffectModifyEffect);

// Each run raises the buff's own layer limit by a property, on top of what earlier runs added.
class BuffEffectChangeThisBuffMaxLayer : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const auto row = SpellBuffDescMgr::Instance().GetConfig(buff.DescId, buff.Level);
    // The limit may be raised only on a buff whose configured relation is to add layers. The row
    // is looked up by id and level, and a missing one is refused the same way.
    if (!row || BuffRelationType{row->relation} != BuffRelationType::AddLayer) {
      BattleLogExtension::Error(battle,
                                "BuffEffectChangeThisBuffMaxLayer.DoEffectInner:【ERROR】：This Buff Can't "
                                "ChangeMaxLayer, buffId:{0}, buffLevel:{1}",
                                buff.DescId, buff.Level);
      return;
    }
    const auto hero = InitNeedGetPropTarget(desc.param1, buff);
    // The buff's caster or owner can be null, and the property is read through this pointer.
    if (!hero) {
      BattleLogExtension::Error(
          battle, "BuffEffectChangeThisBuffMaxLayer.DoEffectInner:【ERROR】：Need Get Prop Target is null");
      return;
    }

    const int64_t value = BattleHeroExt::GetProp(*hero, CSPropIDType{desc.param2});
    // Starts from the current limit, which is how runs build on each other. With a limit of 5, a
    // property of 2000, param3 1000 and param4 6, the sum is 7 and the result 6.
    const int32_t maxLayer = NeedChangeBuffMaxLayerSum(value, desc, buff);
    BATTLE_TRACE(
        battle, "BuffEffectChangeThisBuffMaxLayer.DoEffectInner buff {0} maximum {1} to {2} layers {3} prop {4} is {5}",
        buff.DescId, buff.MaxLayer, maxLayer, buff.Layer, desc.param2, value);
    buff.MaxLayer = maxLayer;
  }

  // The limit is a field of the buff itself, so the owner has nothing to give back.
  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  static Ptr<BattleHero> InitNeedGetPropTarget(int32_t targetType, const BattleBuff& buff) {
    constexpr int32_t kOwner = 1;
    return targetType == kOwner ? buff.owner : buff.caster;
  }

  static int32_t NeedChangeBuffMaxLayerSum(int64_t prop, const NewSpellEffectDesc& desc, const BattleBuff& buff) {
    const int32_t propPerLayer = desc.param3;
    const int32_t limit = desc.param4;
    // param4 applies without a test for 0, unlike a limit that can be left out, so a row must set
    // it. The minimum is taken in 64 bits, before the value is narrowed.
    return static_cast<int32_t>(std::min<int64_t>(buff.MaxLayer + Div(prop, propPerLayer), limit));
  }
};
BRASK_EFFECT(BuffEffectChangeThisBuffMaxLayer);

// Sets how many bullets the owner's casts fire; the count may grow with its attack speed.
class BuffEffectRecordBulletNum : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t most = desc.param2;
    const bool bySpeed = desc.param3 == 1;
    const int32_t speedPerStep = desc.param4;
    const int32_t bulletsPerStep = desc.param5;
    BattleHero& owner = *context.buff.owner;

    int32_t count = desc.param1;
    if (bySpeed) {
      const int32_t speed = BattleHeroExt::GetExtraNormalAtkRate(owner);
      // Only whole steps count, as the division comes first. A speed of 250 with 100 per step and
      // 2 bullets per step adds 4, so a base of 1 becomes 5. The test of speedPerStep also
      // prevents a division by zero.
      if (speedPerStep > 0 && speed > 0) count += speed / speedPerStep * bulletsPerStep;
      // The maximum in param2 applies just to rows that grow with speed; a fixed count is used as
      // it stands.
      count = std::min(most, count);
    }
    // Assigned rather than added, so when several such effects run on one owner, the last one
    // decides.
    owner.spellCastingInst.bulletNum = count;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    // No earlier count is kept, so removal sets 0 instead of bringing one back.
    context.buff.owner->spellCastingInst.bulletNum = 0;
  }
};
BRASK_EFFECT(BuffEffectRecordBulletNum);

}  // namespace Brask
