// The fan-out, and the events of buffs, casts, movements and resources.
#include "battle/buff/rules/buff_event.h"

#include <chrono>
#include <thread>

#include "battle/buff/rules/buff_activation.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/runner_state.h"
#include "battle/io/statistics.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/state/cast_param.h"
#include "core/base/arith.h"

namespace Brask::SpellBuffEvent {
namespace {

using Event = BuffEffectEvent;

// The counter is raised before it is compared, so from a start of 0 the 20th nested offer still
// runs and the 21st is over the limit.
constexpr int32_t kMaxNestedEvents = 20;
constexpr std::chrono::milliseconds kUnprotectedPause{20};

// Used where the battle has no overflow protection: the offer is logged and the thread held for a
// moment, and the caller then activates the buff all the same. Without a trigger the spell id is
// logged as empty.
void ReportDeepNesting(BattleObj& battle, const BattleBuff& buff, Event event, Ptr<EffectTrigger> trigger) {
  BattleLogExtension::Error(battle,
                            "SpellBuffEvent.ActiveBuffOnEvent StackOverFlowProtect {0};StackOverFlowINFO: "
                            "buffEvent:{1};buffId:{2};triggerSpellId:{3}",
                            battle._stackOverFlowCallCounter, event, buff.DescId,
                            trigger ? std::optional(trigger->triggerSpellId) : std::nullopt);
  std::this_thread::sleep_for(kUnprotectedPause);
}

// Other rules set the counter to 0 in mid-chain, so it is raised and lowered, never restored, and can go negative.
int32_t OfferToListeners(BattleObj& battle, const BuffList& listeners, Event event, int64_t timeParam1,
                         Ptr<EffectTrigger> trigger) {
  int32_t activations = 0;
  const int32_t count = Count(listeners);  // A buff that joins meanwhile is not offered this event.
  for (int32_t i = 0; i < count; ++i) {
    // The list is walked by index because an activation can register new buffs and so append to
    // the list being walked.
    const auto buff = At(listeners, i);
    // An ended buff keeps its place in the list until the purge, and an earlier listener in this
    // same loop may have ended this one.
    if (buff->needRemove) continue;
    if (++battle._stackOverFlowCallCounter > kMaxNestedEvents) {
      if (battle._scriptBattle->_needStackOverflowProtect) {
        // Takes back the raise of the refused offer. The remaining listeners are given up with it,
        // since they would stand at the same depth.
        --battle._stackOverFlowCallCounter;
        break;
      }
      ReportDeepNesting(battle, *buff, event, trigger);
    }
    activations += SpellBuffSvc::ActiveBuffEffect(battle, *buff, event, timeParam1, trigger);
    --battle._stackOverFlowCallCounter;
  }
  return activations;
}

void RunFirstInterval(BattleObj& battle, BattleBuff& buff, Ptr<EffectTrigger> trigger) {
  // Passes once per buff, and only for one that has an interval and whose timer stands at 0.
  if (buff.intervalConfig < 1 || buff.doneCreateInterval || buff.intervalLeftTime != 0) return;
  // Flag and timer are set before the effect runs, so whatever re-enters from it finds the first
  // run taken and a full interval to wait.
  buff.doneCreateInterval = true;
  buff.intervalLeftTime = buff.intervalConfig;
  SpellBuffSvc::ActiveBuffEffect(battle, buff, Event::Interval, 0, trigger);
}

// Reuses the caller's trigger and overwrites its buffLayer twice: first with the owner's present
// layers, then with a sum over its allies. The layers are read afresh, so a buff that earlier
// events have ended counts as 0.
void RaiseLayerTotals(BattleObj& battle, const BattleBuff& buff, EffectTrigger& trigger) {
  BattleHero& owner = *buff.owner;
  trigger.buffLayer = SpellBuffSvc::GetBuffLayer(owner, buff.DescId);
  ActiveBuffOnEvent(battle, owner, Event::TargetAddBuff, 0, &trigger);

  // Allied heroes with 2 and 3 layers give 5, and one without the buff adds 0. The buff's caster
  // is left out of the sum, and so are allies that are not of type Hero.
  trigger.buffLayer = 0;
  for (const auto ally : BattleHeroSvc::GetAliveFriend(battle, owner)) {
    if (BattleHeroExt::IsDead(*ally) || ally == buff.caster || ally->heroType != HeroType::Hero) continue;
    trigger.buffLayer += SpellBuffSvc::GetBuffLayer(*ally, buff.DescId);
  }
  ActiveBuffOnEvent(battle, owner, Event::FriendHeroAddBuff, 0, &trigger);
}

bool MovesByItself(const BattleHero& hero) { return hero.aiData._skillMoveCasterObjid == hero.objId; }

// The id of the moving spell travels as timeParam1, read from the creature anew at each raise.
void RaiseMoveEvent(BattleObj& battle, BattleHero& hero, Event event) {
  ActiveBuffOnEvent(battle, hero, event, hero.aiData._skillMoveSpellId);
}

}  // namespace

int32_t ActiveBuffOnEvent(BattleObj& battle, BattleHero& hero, BuffEffectEvent effectEvent, int64_t timeParam1,
                          Ptr<EffectTrigger> trigger) {
  int32_t activations = 0;
  const auto listeners = hero.buffEventMap.find(effectEvent);
  if (listeners != hero.buffEventMap.end()) {
    activations = OfferToListeners(battle, listeners->second, effectEvent, timeParam1, trigger);
  }
  // Statistics hear of the event after the buffs have reacted, and also when no buff listens.
  BattleStatisticSvr::OnActiveBuffOnEvent(battle, hero, effectEvent, timeParam1, trigger);
  return activations;
}

void OnListenEvent(BattleObj& battle, BuffEffectEvent effectEvent) {
  const auto listeners = battle.listenEvent.find(effectEvent);
  if (listeners == battle.listenEvent.end()) return;
  for (const Ptr<BattleHero> hero : listeners->second) ActiveBuffOnEvent(battle, *hero, effectEvent);
}

// Runs the buff's own creation effects first, then tells the caster's listeners, then the owner's.
// Without a cast there is no trigger: the events still go out, but the layer totals are skipped
// because they are carried in the trigger.
void OnBuffCreate(BattleObj& battle, BattleBuff& buff, Ptr<SpellCastParam> castParam, int32_t hitIdx) {
  Shared<EffectTrigger> trigger;
  if (castParam) {
    trigger = BattleSpellSvc::CreateEffectTrigger(buff.caster, buff.owner, *castParam, hitIdx);
    trigger->extraParam1 = buff.DescId;
    trigger->extraParam2 = buff.Level;
    trigger->buffLayer = buff.ChangeLayer;
  }
  // Activated directly, not through the fan-out: the registry leaves Create out of the event map,
  // so no listener list would lead to this buff.
  SpellBuffSvc::ActiveBuffEffect(battle, buff, Event::Create, 0, trigger.get());
  RunFirstInterval(battle, buff, trigger.get());
  ActiveBuffOnEvent(battle, *buff.caster, Event::CasterAddBuff, buff.DescId, trigger.get());
  ActiveBuffOnEvent(battle, *buff.owner, Event::AddBuff, buff.DescId, trigger.get());
  // Has to come last, because it overwrites the buffLayer that the events above read as the change
  // in layers.
  if (trigger) RaiseLayerTotals(battle, buff, *trigger);
}

// Listeners get 1 in timeParam1 for an added buff and 2 for a removed one.
void OnBuffNumChg(BattleObj& battle, BattleHero& hero, BuffNumChange addType) {
  ActiveBuffOnEvent(battle, hero, Event::BuffNumChg, ToInt(addType));
}

// The sign of the change is folded into the property id and its size is dropped: for propId 7, a
// change of -50 is raised as -7, and one of 50 as 7.
void OnBuffAddProp(BattleHero& hero, int32_t propId, int64_t chgVal) {
  ActiveBuffOnEvent(*hero.Battle, hero, Event::BuffAddProp, chgVal < 0 ? -propId : propId);
}

// Both sides share one trigger and the caster's buffs go first, so a change they make to it is
// seen by the target's buffs.
void OnAddControlState(BattleObj& battle, BattleHero& caster, BattleHero& target, HeroStateID controlStateId,
                       SpellCastParam& castParam) {
  const auto trigger = BattleSpellSvc::CreateEffectTrigger(&caster, &target, castParam, /*hitIdx=*/1);
  ActiveBuffOnEvent(battle, caster, Event::AddControlState, ToInt(controlStateId), trigger.get());
  ActiveBuffOnEvent(battle, target, Event::BeAddControlState, ToInt(controlStateId), trigger.get());
}

void OnSpellAttack(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam) {
  if (BattleHeroExt::IsDead(target)) return;
  // Breaks chains of reactions: the trigger built below carries this mark, so a cast that has it
  // as its effectTrigger raises no attack events of its own.
  if (castParam.effectTrigger && castParam.effectTrigger->notTriggerEvent) return;

  const auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerCaster = &caster;
  trigger->triggerTarget = &target;
  trigger->triggerSpellCastParam = Share(castParam);
  trigger->triggerSpellCastSeq = castParam.CastSeq;
  trigger->SetTriggerSpellObj(*castParam.spellObj);
  trigger->notTriggerEvent = true;
  const auto raise = [&](BattleHero& hero, Event event) { ActiveBuffOnEvent(battle, hero, event, 0, trigger.get()); };

  // These two come in addition to the friend or enemy events below, not instead of them.
  if (BattleSpellSvc::IsNormalSpell(*castParam.spellObj)) {
    raise(caster, Event::NormalSpellAttack);
    raise(target, Event::BeNormalSpellAttack);
  }
  // Between friends only the target hears of it, and the three enemy events are skipped.
  if (BattleHeroSvc::CheckIsFriend(caster, target)) {
    raise(target, Event::FriendBlessSelf);
    return;
  }
  raise(caster, Event::SelfAttackEnemy);
  raise(target, Event::EnemyAttackSelf);
  // The target has already had EnemyAttackSelf. Death is tested again before each raise, because
  // the reaction of one ally can kill the next.
  for (const auto ally : BattleHeroSvc::GetAliveFriend(battle, target)) {
    if (ally != &target && !BattleHeroExt::IsDead(*ally)) raise(*ally, Event::EnemyAttackFriend);
  }
}

void OnCastSpell(BattleObj& battle, BattleHero& caster, SpellCastParam& castParam) {
  if (!castParam.spellObj || !BattleSpellSvc::IsActiveSpell(*castParam.spellObj)) return;
  const auto trigger = BattleSpellSvc::CreateEffectTrigger(&caster, castParam.selectTarget, castParam, /*hitIdx=*/0);
  trigger->SetTriggerSpellObj(*castParam.spellObj);
  // A cast without a selected target counts as aimed at the caster, which also keeps the
  // dereference below valid.
  if (!trigger->triggerTarget) trigger->triggerTarget = &caster;

  ActiveBuffOnEvent(battle, caster, Event::CastSpell, 0, trigger.get());
  if (BattleHeroSvc::CheckIsFriend(caster, *trigger->triggerTarget)) {
    ActiveBuffOnEvent(battle, caster, Event::CastSpellToFriend, 0, trigger.get());
  }
}

void OnKnockback(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx) {
  if (BattleHeroExt::IsDead(target)) return;
  const auto trigger = BattleSpellSvc::CreateEffectTrigger(&caster, &target, castParam, hitIdx);
  ActiveBuffOnEvent(battle, caster, Event::Knockback, 0, trigger.get());
}

// A creature moved by its own skill and one moved by another's raise different events, and
// statistics record just the first kind. JustSkillMoveBegin follows in both cases, for buffs that
// don't care who caused the movement.
void OnSkillMoveBegin(BattleObj& battle, BattleHero& hero, bool isFlash) {
  if (MovesByItself(hero)) {
    RaiseMoveEvent(battle, hero, Event::SkillMoveBegin);
    BattleStatisticSvr::OnSkillMoveBegin(battle, hero, isFlash);
  } else {
    RaiseMoveEvent(battle, hero, Event::BeSkillMoveBegin);
  }
  RaiseMoveEvent(battle, hero, Event::JustSkillMoveBegin);
}

void OnSkillMoveEnd(BattleObj& battle, BattleHero& hero) {
  RaiseMoveEvent(battle, hero, MovesByItself(hero) ? Event::SkillMoveEnd : Event::BeSkillMoveEnd);
  RaiseMoveEvent(battle, hero, Event::JustSkillMoveEnd);
}

void OnChargeBeBlock(BattleObj& battle, BattleHero& hero) { RaiseMoveEvent(battle, hero, Event::ChargeBeBlock); }

// The total is raised first, so activated buffs read it with this loss included. Removal comes
// after activation, so a buff that this loss ends still gets its LostHp run.
void OnLostHp(BattleObj& battle, BattleHero& hero, int64_t lostHp) {
  hero.lostHp += lostHp;
  ActiveBuffOnEvent(battle, hero, Event::LostHp);
  RemoveBuffOnEvent(battle, &hero, BuffRemoveEvent::OwnerLostHp);
}

// The amount isn't passed with the event. A listener has to read it from the total, which is
// therefore raised first.
void OnGetEnergy(BattleObj& battle, BattleHero& hero, int64_t energy) {
  hero.getEnergy += energy;
  ActiveBuffOnEvent(battle, hero, Event::GetEnergy);
}

void OnGetAnger(BattleObj& battle, BattleHero& hero, int64_t anger) {
  hero.getAnger += anger;
  ActiveBuffOnEvent(battle, hero, Event::GetAnger);
}

// The direction goes in timeParam1 and the amount in the trigger: a gain of 30 gives 1 with
// eventValue 30, a loss of 30 gives -1 with eventValue -30. Other kinds of rage raise nothing.
void OnChangeRage(BattleObj& battle, BattleHero& hero, RageType rageType, int64_t rageChange) {
  if (rageType != RageType::ZhenQi) return;
  const auto trigger = MakeShared<EffectTrigger>();
  trigger->eventValue = rageChange;
  ActiveBuffOnEvent(battle, hero, Event::ChangeZhenQi, rageChange > 0 ? 1 : -1, trigger.get());
}

}  // namespace Brask::SpellBuffEvent
