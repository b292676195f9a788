/*
 * Decides whether an event makes a buff act, runs its effect rows, and later refreshes or undoes
 * those that ran. ActiveBuffEffect first applies the buff's own limits, then matches the event to
 * a bit mask of rows, and looks for a target before it spends anything. It then hands a cast built
 * from the buff to BattleSpellSvc, once for each run. RefreshBuff and UndoBuffEffects work from
 * the other end: they walk the state that the buff holds for its effects and match each entry to
 * its row again. Nested activations share a depth count and a stop flag on the battle.
 */
#include "battle/buff/rules/buff_activation.h"

#include <string_view>

#include "battle/buff/rules/buff_conditions.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/nesting_scope.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_costs.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "battle/spell/target/buff_target.h"
#include "battle/spell/target/target_select.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask::SpellBuffSvc {
namespace {

// The total event selects only the first eight of the ten rows.
constexpr uint32_t kTotalEventRows = 0xFF;

bool MayActivate(const BattleBuff& buff) {
  // A limit below 1 means no limit. With a limit of 3, a buff whose count is 3 is refused.
  if (buff.execLimit >= 1 && buff.execCount >= buff.execLimit) return false;
  if (buff.activeEventCdConfig >= 1 && buff.activeEventCd > 0) return false;
  // The state is looked up on the owner, not the caster, and matters just for buffs of this type.
  return !buff.HasType2(BuffType2::WordOfDeath) ||
         !HeroStateSvc::IsInState(*buff.owner, HeroStateID::ProhibitWordOfDeath);
}

bool StopRunawayChain(BattleObj& battle, const BattleBuff& buff, BuffEffectEvent effectEvent) {
  // The flag is tested first, so the error is logged once for a chain and not again by each
  // activation that is refused after it.
  if (!battle.buffChainRanAway && battle.buffActivationDepth >= MaxActivationDepth) {
    battle.buffChainRanAway = true;
    BattleLogExtension::Error(battle, "SpellBuffSvc.ActiveBuffEffect buff {0} event {1} nested {2} deep, chain stopped",
                              buff.DescId, effectEvent, battle.buffActivationDepth);
  }
  // Once the flag is set, each activation that gets this far is refused, even at a small depth, so
  // the outer levels of the chain start nothing more either. Nothing in this function clears it.
  return battle.buffChainRanAway;
}

// None when the costs cannot be paid, there is no target, or it fails the buff's condition.
Ptr<BattleHero> FindActivationTarget(BattleObj& battle, BattleBuff& buff, BuffEffectEvent effectEvent,
                                     int64_t timeParam1, Ptr<EffectTrigger> trigger) {
  // This step checks the costs without paying them; DoConsume pays later, when a target is known.
  if (!SpellConsumeSvc::CheckConsume(battle, *buff.caster, buff)) {
    BATTLE_TRACE(battle, "SpellBuffSvc.ActiveBuffEffect buff {0} CheckConsume fail", buff.DescId);
    return nullptr;
  }
  const Ptr<BattleHero> target = TargetSelectSvc::SelectBuffCastTarget(battle, buff, trigger);
  if (!target) {
    BATTLE_TRACE(battle,
                 "SpellBuffSvc.ActiveBuffEffect buff {0} caster {1} owner {1} event {2} param {3} no cast target",
                 buff.DescId, buff.owner->objId, effectEvent, timeParam1);
    return nullptr;
  }
  // The condition is tested between the caster of the buff and the target, and not for its owner.
  // A value below 1 means that there is no condition.
  if (buff.activeCond >= 1 &&
      !SpellConditionSvc::CheckCasterTargetCondition(battle, *buff.caster, target, buff.activeCond,
                                                     buff.activeCondParam1, buff.activeCondParam2, nullptr)) {
    BATTLE_TRACE(battle,
                 "SpellBuffSvc.ActiveBuffEffect buff {0} owner {1} event {2} check target cond failed, target {3}",
                 buff.DescId, buff.owner->objId, effectEvent, target->objId);
    return nullptr;
  }
  return target;
}

void StartCooldown(BattleObj& battle, BattleBuff& buff) {
  if (buff.activeEventCdConfig <= 0) return;
  buff.activeEventCd = buff.activeEventCdConfig;
  BATTLE_TRACE(battle, "SpellBuffSvc.ActiveBuffEffect buff {0} owner {1} set activeEventCd {2}", buff.DescId,
               buff.owner->objId, buff.activeEventCd);
}

// The cast reuses the sequence number stored in the buff instead of drawing a new one, and takes
// its caster and attacker from the buff. The chosen hero is entered both as the selected target
// and as the single element of the attack list.
Shared<SpellCastParam> MakeActivationCast(BattleBuff& buff, BattleHero& target, Ptr<EffectTrigger> trigger) {
  auto cast = MakeShared<SpellCastParam>(buff.castSpellSeq);
  cast->spellObj = Share(buff);
  cast->caster = buff.caster;
  cast->SetAttacker(buff.attacker);
  cast->selectTarget = &target;
  cast->selectPosition = BattleHeroExt::GetPosition(target);
  cast->transParam = buff.TransParam;
  cast->attackTargetList = MakeShared<EffectTargetList>();
  cast->attackTargetList->push_back(TargetSelectSvc::BattleHeroToEffectTarget(&target, EffectTargetType::None));
  cast->effectTrigger = Share(trigger);
  return cast;
}

// The error and trace lines of a walk over the buff's effect state.
struct StateLines {
  std::string_view invalidIndex;
  std::string_view noRow;
  std::string_view noEffect;
  std::string_view typeMismatch;
};

// RowOfState fills the placeholders by position: the first three lines get the buff id and the
// index, the last gets six values. Both sets must keep that order.
constexpr StateLines kRefreshLines{
    "SpellBuffSvc.RefreshBuff buff {0} invalid NewSpellEffectDesc index {1}",
    "SpellBuffSvc.RefreshBuff buff {0} newSpellEffectDescGroup no effectDesc index {1}",
    "SpellBuffSvc.RefreshBuff buff {0} Effect {1} is None",
    "SpellBuffSvc.RefreshBuff battle {0} hero {1}-{2} buff {3} effectType not match, desc={4} arg={5}"};

constexpr StateLines kUndoLines{
    "SpellBuffSvc.RemoveBuffEffect buff {0} invalid NewSpellEffectDesc index {1}",
    "SpellBuffSvc.RemoveBuffEffect buff {0} newSpellEffectDescGroup no effectDesc index {1}",
    "SpellBuffSvc.RemoveBuffEffect buff {0} Effect {1} is None",
    "SpellBuffSvc.RemoveBuffEffect battle {0} hero {1}-{2} buff {3} effectType not match, desc={4} arg={5}"};

// The row that an entry of the buff's effect state belongs to. None, with a line, when there is nothing to call.
Shared<const NewSpellEffectDesc> RowOfState(BattleObj& battle, const BattleBuff& buff, const EffectArgs& args,
                                            const StateLines& lines) {
  const SpellEffectGroup& rows = *buff.newSpellEffectDescGroup;
  if (args.index < 0 || args.index >= Count(rows)) {
    BattleLogExtension::Error(battle, lines.invalidIndex, buff.DescId, args.index);
    return nullptr;
  }
  // The index can be in range and still have no row, so the lookup is tested separately.
  auto row = rows.Find(args.index);
  if (!row) {
    BattleLogExtension::Error(battle, lines.noRow, buff.DescId, args.index);
    return nullptr;
  }
  // A row without an effect is an accepted case, so it is traced and not logged as an error.
  if (EffectType{row->effectType} == EffectType::None) {
    BATTLE_TRACE(battle, lines.noEffect, buff.DescId, args.index);
    return nullptr;
  }
  // The arguments mean something different for each effect type. Passing them to another effect
  // would undo the wrong thing, so an entry whose type differs from its row is skipped.
  if (row->effectType != args.effectType) {
    BattleLogExtension::Error(battle, lines.typeMismatch, battle.BattleId(), buff.owner->objId, buff.owner->DescId,
                              buff.DescId, row->effectType, args.effectType);
    return nullptr;
  }
  return row;
}

template <class Visit>
void ForEachBuffEffect(BattleObj& battle, BattleBuff& buff, const StateLines& lines, Visit visit) {
  // The count is read again at each step and no iterator is held, so a visit that changes the list
  // does not leave the loop with a dangling one.
  for (int32_t i = 0; i < Count(buff.EffectArgs); ++i) {
    const auto args = buff.EffectArgs[i];
    const auto row = RowOfState(battle, buff, *args, lines);
    if (!row) continue;
    // A type without a buff effect behind it is passed over without a line.
    if (const auto effect = GetBuffEffect(row->effectType))
      visit(*effect, BuffEffectContext{battle, buff, *args, *row});
  }
}

}  // namespace

int32_t ActiveBuffEffect(BattleObj& battle, BattleBuff& buff, BuffEffectEvent effectEvent, int64_t timeParam1,
                         Ptr<EffectTrigger> trigger) {
  if (!MayActivate(buff)) return 0;
  // The event is matched before the chain is checked, so an error about a runaway chain names a
  // buff that was really about to act.
  const BuffActivation activation = CalcActiveFlagOnEvent(battle, buff, effectEvent, timeParam1, trigger);
  if (activation.activeFlag == 0 || activation.execCount < 1) return 0;
  if (StopRunawayChain(battle, buff, effectEvent)) return 0;
  // The scope object lives until the function returns, so the target search, the costs and the
  // effects below all run inside it. The depth test has to come before it.
  const BuffNestingScope nesting(battle);

  BATTLE_TRACE(battle, "ActiveBuffEffect activity buff {0} level {1}", buff.DescId, buff.Level);
  const auto target = FindActivationTarget(battle, buff, effectEvent, timeParam1, trigger);
  if (!target) return 0;

  // The cooldown starts before the effects run. If they raise an event that reaches this buff
  // again, MayActivate already refuses it. A failed target search returns earlier and leaves the
  // cooldown alone.
  StartCooldown(battle, buff);
  SpellConsumeSvc::DoConsume(battle, *buff.caster, buff, buff);

  // For BeforeBeAttack the trigger still served to match the event and find the target, but the
  // cast is built without it.
  const auto cast =
      MakeActivationCast(buff, *target, effectEvent == BuffEffectEvent::BeforeBeAttack ? nullptr : trigger);
  BATTLE_TRACE(battle,
               "SpellBuffSvc.ActiveBuffEffect buff {0} owner {1}-{2} event {3} param {4} trigger spell {5} seq {6}",
               buff.DescId, buff.owner->objId, buff.owner->DescId, effectEvent, timeParam1, cast->TriggerSpellId(),
               cast->TriggerSpellCastSeq());
  // The runs share one cast object and one mask, and the costs were paid once for all of them.
  for (int32_t run = 0; run < activation.execCount; ++run) {
    BattleSpellSvc::DoSpellBuffEffect(battle, *cast, buff.execCount + 1, activation.activeFlag);
  }
  return 1;
}

BuffActivation CalcActiveFlagOnEvent(BattleObj& battle, const BattleBuff& buff, BuffEffectEvent effectEvent,
                                     int64_t timeParam1, Ptr<EffectTrigger> trigger) {
  BuffActivation activation;
  // The result has an empty mask, which the caller takes as no match.
  if (buff.notActive == 1) return activation;

  // The slots share one `execCount`, so the number of runs holds for the whole mask and not for a
  // single row.
  const auto matches = [&](int32_t slot) {
    return CheckBuffActiveEvent(battle, buff, slot, effectEvent, timeParam1, trigger, activation.execCount);
  };
  // A total event replaces the separate slots: when it is set and does not match, they are not
  // tried and the mask stays 0.
  if (buff.totalActiveEvent != BuffEffectEvent::None) {
    if (matches(TotalEventSlot)) activation.activeFlag = kTotalEventRows;
    return activation;
  }
  for (int32_t slot = 0; slot < BattleBuff::ActiveSlots; ++slot) {
    // Each matching slot sets its own bit: slots 0 and 2 give 1 + 4 = 5, which selects rows 0 and
    // 2.
    if (buff.active_event[slot] != BuffEffectEvent::None && matches(slot)) activation.activeFlag |= 1u << slot;
  }
  return activation;
}

void RefreshBuff(BattleObj& battle, BattleBuff& buff) {
  ForEachBuffEffect(battle, buff, kRefreshLines,
                    [](const IBuffEffect& effect, const BuffEffectContext& context) { effect.RefreshBuff(context); });
}

void UndoBuffEffects(BattleObj& battle, BattleBuff& buff, int32_t rmLayer) {
  ForEachBuffEffect(battle, buff, kUndoLines, [&](const IBuffEffect& effect, const BuffEffectContext& context) {
    // The layers must be taken off before this call. Removing 2 of 5 leaves 3, so the effects are
    // told to drop 2 layers; removing the last 3 leaves 0, and they are undone completely.
    if (buff.Layer > 0) {
      effect.RemoveEffectByLayer(context, rmLayer);
    } else {
      effect.RemoveEffect(context);
    }
  });
}

}  // namespace Brask::SpellBuffSvc
