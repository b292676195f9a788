/*
 * Keeps the lists through which events find their buffs: per creature for activation and for
 * removal, and per battle for the creatures that wait for a battle-wide event. It also keeps the
 * links that end a buff when its owner or its attacker dies. Registering and unregistering read
 * the same event fields of the buff, so these must not change in between. Links are first marked
 * and later swept, because removals happen while the link list is being walked.
 */
#include "battle/buff/rules/buff_registry.h"

#include <span>

#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/state/battle_obj.h"
#include "core/containers/list.h"

namespace Brask::SpellBuffSvc {
namespace {

// A totalActiveEvent replaces the whole active_event list. The span points into the buff, so the
// buff must outlive it.
std::span<const BuffEffectEvent> ActivationEventsOf(const BattleBuff& buff) {
  if (buff.totalActiveEvent != BuffEffectEvent::None) return {&buff.totalActiveEvent, 1};
  return buff.active_event;
}

// A buff may name the same event in several slots. A second entry would have it offered each event
// twice.
void AddOnce(BuffList& listeners, BattleBuff& buff) {
  if (!Contains(listeners, &buff)) listeners.push_back(Share(buff));
}

}  // namespace

void AddBuffDoBuffEventMap(BattleHero& hero, BattleBuff& buff) {
  for (const BuffEffectEvent event : ActivationEventsOf(buff)) {
    // Create and the values below it stay out of the map. Creation effects are run directly on the
    // new buff by OnBuffCreate.
    if (event <= BuffEffectEvent::Create) continue;
    AddOnce(hero.buffEventMap[event], buff);
    HasListenEvent(event, hero);
  }
}

void RemoveBuffDoBuffEventMap(BattleHero& hero, BattleBuff& buff) {
  // The lists hold shared pointers, and dropping the last one would destroy the buff while the
  // loop still reads its events.
  const auto keepAlive = Share(buff);
  for (const BuffEffectEvent event : ActivationEventsOf(buff)) {
    const auto listeners = hero.buffEventMap.find(event);
    if (listeners == hero.buffEventMap.end()) continue;
    Remove(listeners->second, &buff);
    // Even when another of its buffs still listens; recorded battles depend on it.
    RemoveListenEvent(event, hero);
  }
}

void AddBuffDoRemoveBuffEventMap(BattleHero& hero, BattleBuff& buff) {
  for (const BuffRemoveEvent event : buff.remove_event) {
    if (event > BuffRemoveEvent::None) AddOnce(hero.removeBuffEventMap[event], buff);
  }
}

void RemoveBuffDoRemoveEventMap(BattleHero& hero, BattleBuff& buff) {
  // Guards the loop over the buff's own remove_event against the lists giving up the last
  // reference.
  const auto keepAlive = Share(buff);
  for (const BuffRemoveEvent event : buff.remove_event) {
    const auto listeners = hero.removeBuffEventMap.find(event);
    if (listeners != hero.removeBuffEventMap.end()) Remove(listeners->second, &buff);
  }
}

void HasListenEvent(BuffEffectEvent effectEvent, BattleHero& hero) {
  if (effectEvent == BuffEffectEvent::AliveHeroChange) hero.Battle->listenEvent[effectEvent].Add(&hero);
}

void RemoveListenEvent(BuffEffectEvent effectEvent, BattleHero& hero) {
  if (effectEvent != BuffEffectEvent::AliveHeroChange) return;
  auto& listenEvent = hero.Battle->listenEvent;
  const auto listeners = listenEvent.find(effectEvent);
  if (listeners == listenEvent.end()) return;
  if (listeners->second.Remove(&hero) && listeners->second.empty()) listenEvent.erase(listeners);
}

void AddLinkBuff(BattleObj& battle, const BattleBuff& buff) {
  if (buff.owner == buff.attacker || BattleHeroExt::IsDead(*buff.owner) || BattleHeroExt::IsDead(*buff.attacker))
    return;
  // One live link per attacker, owner and buff id is enough. A link that has ended but is not yet
  // swept doesn't stand in the way of a new one.
  for (const auto& link : battle.buffLinkDatas) {
    if (!link->needRemove && link->attacker == buff.attacker && link->owner == buff.owner &&
        link->buffID == buff.DescId) {
      return;
    }
  }
  battle.buffLinkDatas.push_back(
      MakeShared<BuffLinkData>(BuffLinkData{.attacker = buff.attacker, .owner = buff.owner, .buffID = buff.DescId}));
}

void RemoveLinkBuff(BattleObj& battle, const BattleHero& hero, int32_t buffId) {
  for (int32_t i = Count(battle.buffLinkDatas) - 1; i >= 0; --i) {
    BuffLinkData& link = *battle.buffLinkDatas[i];
    if (link.needRemove || link.owner->objId != hero.objId || link.buffID != buffId) continue;
    // Marked, not erased: DealLinkHeroDead may be walking this list by index up to a fixed count,
    // and erasing would shift the entries under it.
    link.needRemove = true;
    battle.needUpdateLinkData = true;
    return;
  }
}

void DealLinkHeroDead(BattleObj& battle, const BattleHero& hero) {
  const int32_t count = Count(battle.buffLinkDatas);
  for (int32_t i = 0; i < count; ++i) {
    const auto link = At(battle.buffLinkDatas, i);
    if (link->needRemove || (link->owner->objId != hero.objId && link->attacker->objId != hero.objId)) continue;
    // The buff sits on the link's owner even when it was the attacker who died. For a link buff,
    // the removal itself marks the link, by way of RemoveBuffEffect.
    RemoveBuff(battle, *link->owner, link->buffID, AllLayers, BuffRemoveEvent::LinkHeroDead, /*timeParam=*/0,
               /*spellStage=*/0);
  }
}

void UpDateLinkData(BattleObj& battle) {
  if (!battle.needUpdateLinkData) return;
  battle.needUpdateLinkData = false;
  std::erase_if(battle.buffLinkDatas, [](const auto& link) { return link->needRemove; });
}

}  // namespace Brask::SpellBuffSvc
