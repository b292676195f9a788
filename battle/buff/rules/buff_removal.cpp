/*
 * Takes layers off buffs and ends those that have none left. Removal comes by object, by buff id
 * or by event, and each way follows the same path: take the layers, raise the ending events if
 * none remain, then undo the effects of the layers taken and notify the view. An ended buff is
 * only marked and stays in its lists, so loops by index remain valid while events re-enter this
 * code. Layers are taken before any event is raised, which keeps a nested call from ending the
 * same buff twice.
 */
#include "battle/buff/rules/buff_removal.h"

#include "battle/ai/move/walking.h"
#include "battle/buff/rules/buff_activation.h"
#include "battle/buff/rules/buff_conditions.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_registry.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/buff_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/script/script_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/book/spell_cooldown.h"
#include "battle/spell/state/cast_param.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

// Gives the layers taken: 0 only for a buff that has none.
int32_t TakeLayers(BattleBuff& buff, int32_t layer) {
  // With 5 layers on the buff, a request for 2 takes 2, while a request for 5 or more, or for less
  // than 1, takes all 5.
  const int32_t removed = layer >= 1 && layer < buff.Layer ? layer : buff.Layer;
  // A nested removal that meets a buff whose ending events are still running gets 0 here, and its
  // callers then leave the buff alone.
  if (removed == 0) return 0;
  buff.Layer -= removed;
  // OldLayer receives the number of layers taken, not the count before: 5 layers less 2 leave
  // Layer 3 and OldLayer 2.
  buff.OldLayer = removed;
  return removed;
}

// Builds the trigger from the buff itself, since an ending has no cast to take it from.
Shared<EffectTrigger> TriggerOf(const BattleBuff& buff) {
  auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerCaster = buff.caster;
  trigger->triggerTarget = buff.owner;
  trigger->SetTriggerSpellObj(buff);
  return trigger;
}

// The buff is marked last: during these events it is still found, with 0 layers, and what stacks onto it is lost.
void EndBuff(BattleObj& battle, BattleHero& hero, BattleBuff& buff, BuffRemoveEvent removeEvent,
             Ptr<EffectTrigger> trigger) {
  // The buff's own farewell effect is skipped when it ends through its owner's death. The shield
  // events below are raised even then.
  if (removeEvent != BuffRemoveEvent::OwnerDead && buff.activeOnBuffRemove) {
    SpellBuffSvc::ActiveBuffEffect(battle, buff, BuffEffectEvent::BuffRemove, ToInt(removeEvent), trigger);
  }
  // Listeners get the shield's maximum as eventValue, not what was left of it.
  if (buff.buffType == BuffType::Shield) {
    const auto shieldTrigger = TriggerOf(buff);
    shieldTrigger->eventValue = buff.shieldMax;
    SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::SheilBuffRemove, ToInt(removeEvent),
                                      shieldTrigger.get());
  }
  if (buff.HasType2(BuffType2::LightShield)) {
    const auto lightTrigger = TriggerOf(buff);
    SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::LightSheildEnd, 0, lightTrigger.get());
  }
  MainlandScriptSvc::RemoveBuff(battle, buff);
  SpellBuffSvc::RemoveBuffDealSign(buff);
}

void AnnounceFewerBuffs(BattleObj& battle, BattleHero& hero, BuffRemoveEvent removeEvent) {
  // Removal by the system changes the number of buffs without telling the listeners.
  if (removeEvent == BuffRemoveEvent::System) return;
  SpellBuffEvent::OnBuffNumChg(battle, hero, SpellBuffEvent::BuffNumChange::Removed);
}

// timeParam holds a spell id only for SpellRemove. For other events the output must not show it as
// one, so it becomes 0.
int32_t RemovingSpellId(BuffRemoveEvent removeEvent, int32_t timeParam) {
  return removeEvent == BuffRemoveEvent::SpellRemove ? timeParam : 0;
}

// Walks from the newest buff to the oldest. Buffs added by the events on the way land behind the
// index and are not tested. Each removal goes through RemoveBuffObj, so every buff that ends here
// is announced separately.
template <class Test>
void RemoveEach(BattleObj& battle, BattleHero& hero, Test test) {
  for (int32_t i = Count(hero.buffList) - 1; i >= 0; --i) {
    const auto buff = At(hero.buffList, i);
    if (buff->needRemove || !test(*buff)) continue;
    SpellBuffSvc::RemoveBuffObj(battle, hero, *buff, SpellBuffSvc::AllLayers, BuffRemoveEvent::SpellRemove,
                                /*timeParam=*/0, /*spellStage=*/1);
  }
}

// CasterDead ignores the slot's parameter and asks whether the dead creature, given by param1, is
// this buff's caster. For the remaining events a parameter of 0 accepts any value: 30 holds for
// param1 30 but not 31, and 0 holds for both.
bool RemovalSlotHolds(const BattleBuff& buff, BuffRemoveEvent eventId, int32_t slotParam, int64_t param1) {
  if (eventId == BuffRemoveEvent::OwnerLostHp) return SpellBuffSvc::LostHpRateSinceAdd(buff) >= slotParam;
  if (eventId == BuffRemoveEvent::CasterDead) return param1 == buff.caster->objId;
  return slotParam == 0 || slotParam == param1;
}

// Tells whether the buff ended.
bool OfferRemoval(BattleObj& battle, BattleHero& hero, BattleBuff& buff, BuffRemoveEvent removeEvent, int64_t param1,
                  int64_t param2) {
  // A buff that still owes runs outlives even its owner.
  if (buff.limitMinCount != 0 && buff.execCount < buff.limitMinCount) return false;
  int32_t layer = 0;
  // NeedRemove also fills in how many layers the matching slot takes, so the call has to precede
  // TakeLayers.
  if (buff.needRemove || !SpellBuffEvent::NeedRemove(battle, buff, removeEvent, param1, param2, layer)) return false;
  BATTLE_TRACE(battle, "SpellBuffEvent.RemoveBuffOnEvent hero {0}-{1} time {2} param1 {3} param2 {4}", hero.objId,
               hero.DescId, removeEvent, param1, param2);

  const int32_t removed = TakeLayers(buff, layer);
  if (removed == 0) return false;
  const bool ended = buff.Layer == 0;
  if (ended) EndBuff(battle, hero, buff, removeEvent, nullptr);
  SpellBuffSvc::RemoveBuffEffect(battle, buff, removed, /*rmSpellId=*/0, /*rmStage=*/1, removeEvent);
  // Losing some layers is not an end, so it adds nothing to the caller's count, although its
  // effects were undone.
  return ended;
}

Ptr<const BuffList> CandidatesFor(const BattleHero& hero, BuffRemoveEvent removeEvent) {
  // Death concerns every buff, whether or not it names OwnerDead as a removal event, so the
  // registered listeners are not enough here.
  if (removeEvent == BuffRemoveEvent::OwnerDead) return &hero.buffList;
  const auto listeners = hero.removeBuffEventMap.find(removeEvent);
  return listeners == hero.removeBuffEventMap.end() ? nullptr : &listeners->second;
}

}  // namespace

namespace SpellBuffSvc {

int32_t RemoveBuffObj(BattleObj& battle, BattleHero& hero, BattleBuff& buff, int32_t layer, BuffRemoveEvent removeEvent,
                      int32_t timeParam, int32_t spellStage, Ptr<EffectTrigger> trigger) {
  BATTLE_TRACE(battle,
               "SpellBuffSvc.RemoveBuffObj hero {0}-{1} buff {2} layer {3} event {4} timeParam {5} spellStage {6} "
               "current layer {7}",
               hero.objId, hero.DescId, buff.DescId, layer, removeEvent, timeParam, spellStage, buff.Layer);
  // The buff arrives as a plain reference, and the events below may drop the reference its list
  // holds.
  const auto keepAlive = Share(buff);
  const int32_t removed = TakeLayers(buff, layer);
  if (removed == 0) return 0;
  if (buff.Layer == 0) {
    EndBuff(battle, hero, buff, removeEvent, trigger);
    // Before the undo here, but after it in the other two ways of removal.
    AnnounceFewerBuffs(battle, hero, removeEvent);
  }
  // Runs for a partial loss too. At an end it comes after the ending events, so those still see
  // the buff's effects in place.
  RemoveBuffEffect(battle, buff, removed, RemovingSpellId(removeEvent, timeParam), spellStage, removeEvent);
  return removed;
}

// The layer count applies to each matching buff in turn, not to their sum: 2 layers from two buffs
// of 3 each take 4 in total, which is the result.
int32_t RemoveBuff(BattleObj& battle, BattleHero& hero, int32_t buffId, int32_t layer, BuffRemoveEvent removeEvent,
                   int32_t timeParam, int32_t spellStage) {
  int32_t total = 0;
  bool anyEnded = false;
  for (int32_t i = Count(hero.buffList) - 1; i >= 0; --i) {
    const auto buff = At(hero.buffList, i);
    if (buff->needRemove || buff->DescId != buffId) continue;
    const int32_t removed = TakeLayers(*buff, layer);
    if (removed == 0) continue;
    if (buff->Layer == 0) {
      // Tells the buff's own ending effect how many layers went with it.
      const auto trigger = MakeShared<EffectTrigger>();
      trigger->eventValue = removed;
      EndBuff(battle, hero, *buff, removeEvent, trigger.get());
      anyEnded = true;
    }
    RemoveBuffEffect(battle, *buff, removed, RemovingSpellId(removeEvent, timeParam), spellStage, removeEvent);
    total += removed;
  }
  // One announcement for the whole call, however many buffs ended, and after all of them are
  // undone.
  if (anyEnded) AnnounceFewerBuffs(battle, hero, removeEvent);
  return total;
}

void RemoveAllNegativeBuff(BattleObj& battle, BattleHero& hero) {
  RemoveEach(battle, hero,
             [](const BattleBuff& buff) { return IsNegativeBuff(buff.buffType) && buff.notDispelling == 0; });
}

void RemoveAllControlBuff(BattleObj& battle, BattleHero& hero) {
  RemoveEach(battle, hero,
             [](const BattleBuff& buff) { return buff.buffType == BuffType::Control && buff.notDispelling == 0; });
}

// Spares only buffs with notDispelling 1, whereas the two above spare any value other than 0.
void RemoveAllBuffByBuffType2(BattleObj& battle, BattleHero& hero, BuffType2 tag) {
  RemoveEach(battle, hero, [tag](const BattleBuff& buff) { return buff.HasType2(tag) && buff.notDispelling != 1; });
}

// notDispelling gives no protection here.
void RemoveAllBuff(BattleObj& battle, BattleHero& hero) {
  RemoveEach(battle, hero, [](const BattleBuff&) { return true; });
}

// The common last step of each removal. It expects Layer to be lowered already, with rmLayer as
// the number taken, and it runs for partial losses as well as ends.
void RemoveBuffEffect(BattleObj& battle, BattleBuff& buff, int32_t rmLayer, int32_t rmSpellId, int32_t rmStage,
                      BuffRemoveEvent removeEvent) {
  BattleHero& owner = *buff.owner;
  BATTLE_TRACE(battle, "SpellBuffSvc.RemoveBuffEffect hero {0}-{1} buff {2} rm layer {3} rm spell {4} removeEvent {5}",
               owner.objId, owner.DescId, buff.DescId, rmLayer, rmSpellId, removeEvent);
  // Undone before the event, so listeners find the owner without the effects of the lost layers.
  UndoBuffEffects(battle, buff, rmLayer);
  SpellBuffEvent::ActiveBuffOnEvent(battle, owner, BuffEffectEvent::BuffRemoveByLayer, buff.DescId);

  // Falls on the buff's caster, not its owner, and at each loss of layers, not just at the end.
  if (buff.removeTriggerSpellCd > 0) {
    AIHeroMoveSvc::SetForceNoMoveTime(*buff.caster, buff.removeTriggerSpellCd);
    BattleSpellCDSvc::SetSpellCommonCD(*buff.caster, buff.removeTriggerSpellCd);
  }
  // A link lasts as long as the buff has layers, so a partial loss keeps it.
  if (buff.Layer == 0 && buff.isLinkBuff) RemoveLinkBuff(battle, owner, buff.DescId);
  if (buff.needNotifyView == 1 && owner.heroType != HeroType::Commander) {
    BattleIOSvc::OnRemoveBuff(battle, MakeRemoveBuffOutput(buff, rmLayer, rmSpellId, rmStage, removeEvent));
  }
}

// Nothing is erased here. The queries skip the buff from now on because of needRemove, and the
// flags on owner and caster record that each has an ended buff to clear.
void RemoveBuffDealSign(BattleBuff& buff) {
  buff.needRemove = true;
  buff.owner->needRemoveBuff = true;
  buff.caster->needRemoveAddOtherBuff = true;
}

// removeLayer is what was taken and buffLayer what is left, so build it after the layers are
// lowered: 5 less 2 gives 2 and 3.
RemoveBuffOutput MakeRemoveBuffOutput(const BattleBuff& buff, int32_t rmLayer, int32_t rmSpellId, int32_t spellStage,
                                      BuffRemoveEvent removeEvent) {
  return {.type = ToInt(BattleIOType::RemoveBuff),
          .targetId = buff.owner->objId,
          .hitIdx = 1,
          .attackId = buff.attacker->objId,
          .effectPosX = buff.owner->posX,
          .effectPosZ = buff.owner->posZ,
          .buffId = buff.DescId,
          .buffObjId = buff.objId,
          .removeSpellId = rmSpellId,
          .removeLayer = rmLayer,
          .buffLayer = buff.Layer,
          .spellStage = spellStage,
          .removeEvent = ToInt(removeEvent),
          .casterId = buff.caster->objId};
}

}  // namespace SpellBuffSvc

namespace SpellBuffEvent {

int32_t RemoveBuffOnEvent(BattleObj& battle, Ptr<BattleHero> hero, BuffRemoveEvent removeEvent, int64_t param1,
                          int64_t param2, Ptr<BattleBuff> rmBuff) {
  if (!hero) {
    BattleLogExtension::Error(battle, "SpellBuffEvent.RemoveBuffOnEvent battle {0}  removeEvent {1} hero is null",
                              battle.BattleId(), removeEvent);
    return 0;
  }
  int32_t ended = 0;
  // The shared pointer is taken by value, which holds the buff alive through its own ending
  // events.
  const auto offer = [&](Shared<BattleBuff> buff) {
    if (OfferRemoval(battle, *hero, *buff, removeEvent, param1, param2)) ++ended;
  };
  // A given buff is offered without looking at the listener lists, but NeedRemove still has to
  // agree.
  if (rmBuff) {
    offer(Share(rmBuff));
  } else if (const auto candidates = CandidatesFor(*hero, removeEvent)) {
    // The count is fixed beforehand, so a buff that starts listening during these removals is not
    // offered this one.
    const int32_t count = Count(*candidates);
    for (int32_t i = 0; i < count; ++i) offer(At(*candidates, i));
  }
  if (ended > 0) AnnounceFewerBuffs(battle, *hero, removeEvent);
  return ended;
}

bool NeedRemove(BattleObj& battle, const BattleBuff& buff, BuffRemoveEvent eventId, int64_t param1, int64_t param2,
                int32_t& rmLayer) {
  // Set before any return, so a removal on the owner's death takes the whole buff.
  rmLayer = SpellBuffSvc::AllLayers;
  if (eventId == BuffRemoveEvent::OwnerDead) return BattleHeroExt::IsDead(*buff.owner);
  if (eventId <= BuffRemoveEvent::None) return false;

  // Slots may repeat an event, and the first whose condition holds decides the layers. With slot 0
  // as parameter 5, 1 layer, and slot 1 as parameter 0, 2 layers, an ordinary event with param1 5
  // takes 1 layer and one with param1 7 takes 2.
  for (int32_t slot = 0; slot < BattleBuff::RemoveSlots; ++slot) {
    if (buff.remove_event[slot] != eventId) continue;
    const bool holds = RemovalSlotHolds(buff, eventId, buff.remove_param1[slot], param1);
    BATTLE_TRACE(battle,
                 "SpellBuffEvent.NeedRemove hero {0}-{1} buff {2} remove event {3} param1 {4} param2 {5} isRemove {6}",
                 buff.owner->objId, buff.owner->DescId, buff.DescId, eventId, param1, param2, holds);
    if (holds) {
      rmLayer = buff.remove_layer[slot];
      return true;
    }
  }
  return false;
}

}  // namespace SpellBuffEvent
}  // namespace Brask
