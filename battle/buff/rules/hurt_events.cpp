// The buff events of hits, heals and deaths.
#include <array>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_desc.h"
#include "core/base/arith.h"

namespace Brask::SpellBuffEvent {
namespace {

using Event = BuffEffectEvent;

// The hits of this creature raise EnemyHurtSelf on their target a second time, before the test of whether they may.
constexpr int32_t kAlwaysFeltAttackerDescId = 13020201;

// The parameter of the kill events.
constexpr int32_t kKilledOther = 1;
// Goes with Kill, SelfSummonKill, ManualSpellKill and FriendKill when the dead creature is a
// Summon; every other kind that raises kill events goes as kKilledOther.
constexpr int32_t kKilledSummon = 2;

// Runs before WhetherDamageTriggerEffect, so the target's buffs hear EnemyHurtSelf even when that
// test then stops the rest. At this point eventValue2 still equals the plain damage, without the
// block adjustment.
void OnHeroHurtEnmySpecial(BattleObj& battle, const BattleHero& caster, Event event, BattleHero& target,
                           int64_t parameter, EffectTrigger& trigger) {
  if (caster.DescId == kAlwaysFeltAttackerDescId) ActiveBuffOnEvent(battle, target, event, parameter, &trigger);
}

// Raises the events of one hit, all with the same trigger. Crit and block are tested apart, so a
// blocked crit raises eight events: the four common ones, two for the crit and two for the block.
void RaiseHitEvents(BattleObj& battle, BattleHero& caster, BattleHero& target, const SpellCastParam& cast,
                    const HurtDataOne& hurt, EffectTrigger& trigger) {
  const auto onCaster = [&](Event event, int64_t parameter = 0) {
    // A system NPC hears nothing of its own hits, but the target's half of each pair is still
    // raised.
    if (!BattleHeroSvc::IsSystemNpc(caster)) ActiveBuffOnEvent(battle, caster, event, parameter, &trigger);
  };
  const auto onTarget = [&](Event event, int64_t parameter = 0) {
    ActiveBuffOnEvent(battle, target, event, parameter, &trigger);
  };

  onCaster(Event::SelfHurtEnemy);
  onCaster(Event::DoHurtAboveTargetHpRate);
  onTarget(Event::EnemyHurtSelf);
  onTarget(Event::OneHurtAboveHpRate);
  if (hurt.isCrit == 1) {
    const int32_t spellId = cast.SpellId();
    onCaster(Event::CritHurt, spellId);
    onTarget(Event::BeCritHurt, spellId);
  }
  if (hurt.isBlock == 1) {
    onCaster(Event::BeBlock);
    onTarget(Event::Block);
  }
}

// Only two categories count here. An Auto hit without a crit raises nothing, while a Normal hit
// raises one of two events either way.
void RaiseCategoryEvents(BattleObj& battle, BattleHero& caster, const BattleSpell& source, bool isCrit,
                         EffectTrigger& trigger) {
  if (source.CategoryParam == SpellCategoryParam::Auto && isCrit) {
    ActiveBuffOnEvent(battle, caster, Event::AutoSpellCrit, 0, &trigger);
  } else if (source.CategoryParam == SpellCategoryParam::Normal) {
    ActiveBuffOnEvent(battle, caster, isCrit ? Event::NormalSpellCrit : Event::NormalSpellNoCrit, 0, &trigger);
    // Comes after the event, so a buff that this crit ends can still react to it first.
    if (isCrit) RemoveBuffOnEvent(battle, &caster, BuffRemoveEvent::NorSpellCri);
  }
}

// Decides whether the hit goes into the per-cast counts. The buff row is looked up by the hit's
// own spell id and level, not those of `source`, so a hit under a row tagged SubBlockRate is left
// out even when its source is an active spell.
bool CountsAsHitOfCast(const BattleSpell& source, const SpellCastParam& cast, const HurtDataOne& hurt) {
  if (hurt.isDot != 0 || !BattleSpellSvc::IsActiveSpell(source) || cast.fiterHurtNoEvent) return false;
  const auto buffRow = SpellBuffDescMgr::Instance().GetConfig(hurt.spellId, hurt.spellLv);
  return !SpellBuffSvc::CheckIsPointBuffType2(buffRow, BuffType2::SubBlockRate);
}

// A new trigger instead of the hit's own, because eventValue carries a count here and not the
// damage. It also leaves notTriggerEvent unset, which the hit's trigger has set.
Shared<EffectTrigger> CountTrigger(BattleHero& caster, BattleHero& target, int32_t count) {
  auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerCaster = &caster;
  trigger->triggerTarget = &target;
  trigger->eventValue = count;
  return trigger;
}

void RecordHitOfCast(BattleObj& battle, BattleHero& caster, BattleHero& target, BattleSpell& source,
                     const SpellCastParam& cast) {
  const auto record = BattleSpellSvc::CreateSpellDmgTargetBySeq(source, cast.CastSeq);
  auto& hits = record->heroHurtTimesMap;
  // try_emplace leaves an existing entry alone, so the count of earlier hits survives, and
  // `second` tells whether this target is new to the cast.
  const bool isNewTarget = hits.try_emplace(target.objId, SpellHurtTarget{.hero = &target}).second;
  // The first target raises nothing. In a cast that hits A, B, A and C in turn, HurtManyTarget
  // comes at B with 2 and at C with 3, and the second hit on A is silent.
  if (isNewTarget && hits.size() > 1) {
    const auto trigger = CountTrigger(caster, target, Count(hits));
    trigger->extraParam1 = source.DescId;
    trigger->extraParam2 = source.Level;
    trigger->eventValue2 = cast.CastSeq;
    trigger->triggerSpecialType = cast.specialType;
    ActiveBuffOnEvent(battle, caster, Event::HurtManyTarget, 0, trigger.get());
  }

  // The increment comes before the read, so the value includes the current hit, and the event is
  // raised on a target's first hit too. The entry is looked up again, so no reference into the map
  // is held across the event above.
  const auto trigger = CountTrigger(caster, target, ++hits[target.objId].times);
  trigger->triggerSpellId = source.DescId;
  trigger->triggerSpellLevel = source.Level;
  ActiveBuffOnEvent(battle, caster, Event::HurtSameTargetManyTimes, 0, trigger.get());
}

// Tells the killer, its creator and the friends of the dead. A system NPC as killer, or a magic
// field or shadow as the dead, silences all of them, not just the killer's own events.
void RaiseKillEvents(BattleObj& battle, BattleHero& dead, BattleHero& killer, Ptr<SpellCastParam> cast,
                     Ptr<EffectTrigger> trigger) {
  if (BattleHeroSvc::IsSystemNpc(killer)) return;
  if (dead.heroType == HeroType::MagicField || dead.specialType == HeroSpecialType::Shadow) return;

  const int32_t killed = dead.heroType == HeroType::Summon ? kKilledSummon : kKilledOther;
  ActiveBuffOnEvent(battle, killer, Event::Kill, killed, trigger);
  // The creator must be alive and gets no trigger. The parameter still describes the dead
  // creature, not the summon that killed it.
  if (killer.creator && !BattleHeroExt::IsDead(*killer.creator)) {
    ActiveBuffOnEvent(battle, *killer.creator, Event::SelfSummonKill, killed);
  }
  if (cast && cast->spellObj && BattleSpellSvc::IsManualSpell(*cast->spellObj)) {
    ActiveBuffOnEvent(battle, killer, Event::ManualSpellKill, killed, trigger);
  }
  // The friends of the dead, not of the killer.
  for (const auto ally : BattleHeroSvc::GetAliveFriendNoSelf(battle, dead)) {
    ActiveBuffOnEvent(battle, *ally, Event::FriendKill, killed, trigger);
  }
}

// Ends the buffs the dead creature had put on others, where their removal slots ask for it. The
// count is taken once, so buffs added while this runs are not visited; ended ones stay in the list
// until a purge, which keeps the indices steady.
void RemoveBuffsOnOthers(BattleObj& battle, const BattleHero& dead) {
  const int32_t count = Count(dead.addOthersBuff);
  for (int32_t i = 0; i < count; ++i) {
    const auto buff = At(dead.addOthersBuff, i);
    if (buff->needRemove) continue;
    // Naming the buff limits the removal to its own slots, so the other buffs of the same owner
    // wait for their own turn.
    if (RemoveBuffOnEvent(battle, buff->owner, BuffRemoveEvent::CasterDead, dead.objId, 0, buff.get()) > 0) {
      SpellBuffSvc::RemoveBuffDealSign(*buff);
    }
  }
}

// One witness can hear several events: an enemy of the dead that hurt it without being the killer
// gets SecondaryAttack, EnemyHeroEliteBossDie and HeroDie, in that order. These events carry the
// dead creature's DescId, whereas the CasterDead removal matches on its objId.
void TellOfDeath(BattleObj& battle, BattleHero& witness, const BattleHero& dead, const BattleHero& killer,
                 Ptr<EffectTrigger> trigger) {
  const auto raise = [&](Event event) { ActiveBuffOnEvent(battle, witness, event, dead.DescId, trigger); };

  RemoveBuffOnEvent(battle, &witness, BuffRemoveEvent::CasterDead, dead.objId);
  if (&witness != &dead && BattleHeroSvc::CheckIsFriend(witness, dead)) raise(Event::FriendDie);
  if (&witness != &killer && dead.beHurtHeros.Contains(witness.objId)) raise(Event::SecondaryAttack);
  if (!BattleHeroSvc::CheckIsFriend(witness, dead)) raise(Event::EnemyHeroEliteBossDie);
  raise(Event::HeroDie);
}

// A creature without buffs is not counted as a survivor either; recorded battles depend on it.
void TellSurvivors(BattleObj& battle, const BattleHero& dead, const BattleHero& killer, Ptr<EffectTrigger> trigger) {
  // `last` is read only when `count` is 1, and then it is the sole survivor of that side.
  struct Survivors {
    int32_t count = 0;
    Ptr<BattleHero> last;
  };
  std::array<Survivors, 2> sides;

  const int32_t count = Count(battle.creatures);  // Whoever these events summon has not seen the death.
  // The second bound covers a list that shrinks while the events run.
  for (int32_t i = 0; i < count && i < Count(battle.creatures); ++i) {
    BattleHero& witness = *battle.creatures[i];
    // Tested at each step, so a creature that dies from an earlier witness's reaction is passed
    // over.
    if (BattleHeroExt::IsDead(witness) || witness.buffList.empty()) continue;
    TellOfDeath(battle, witness, dead, killer, trigger);
    // Sides go by initSide. A creature of any other side hears of the death but is not counted, as
    // it would have no slot in `sides`.
    if (witness.initSide == BattleSide::SideA || witness.initSide == BattleSide::SideB) {
      Survivors& side = sides[witness.initSide - BattleSide::SideA];
      ++side.count;
      side.last = &witness;
    }
  }
  for (const Survivors& side : sides) {
    if (side.count == 1) ActiveBuffOnEvent(battle, *side.last, Event::OnlySelfAlive, 0, trigger);
  }
}

}  // namespace

// Entry point for one hit: the special case first, then the hit events, then those that need the
// source spell.
void OnHeroHurtEnemy(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                     int32_t hitIdx, const HurtDataOne& hurt) {
  // Stops chains. The trigger built below has notTriggerEvent set, so a hit whose cast carries
  // that trigger as its effectTrigger ends here instead of raising the hit events again.
  if (hurt.hurtIsSoulLink || (castParam.effectTrigger && castParam.effectTrigger->notTriggerEvent)) return;

  const int64_t damage = hurt.damage < 0 ? -hurt.damage : hurt.damage;
  const auto trigger = BattleSpellSvc::CreateEffectTrigger(&caster, &target, castParam, hitIdx);
  trigger->notTriggerEvent = true;
  trigger->eventValue = damage;
  trigger->eventValue2 = damage;
  trigger->eventType = hurt.damageType;

  OnHeroHurtEnmySpecial(battle, caster, Event::EnemyHurtSelf, target, 0, *trigger);
  if (!BattleSpellSvc::WhetherDamageTriggerEffect(caster, target)) return;
  // Only eventValue2 is scaled up by the block rate; eventValue keeps the damage as dealt. With
  // 800 damage and a blockSubRate of 250 it becomes 800 * 1250 / 1000 = 1000. Multiplying before
  // dividing keeps small rates from being rounded away.
  if (hurt.blockSubRate > 0) trigger->eventValue2 = damage * (hurt.blockSubRate + PerMille) / PerMille;
  RaiseHitEvents(battle, caster, target, castParam, hurt, *trigger);

  // Without a source spell the general hit events above have still been raised; only the category
  // events and the per-cast counts are dropped.
  const auto source = BattleSpellSvc::DmgGetSrcSpell(caster, castParam.SrcSpell());
  if (!source) return;
  RaiseCategoryEvents(battle, caster, *source, hurt.isCrit == 1, *trigger);
  if (CountsAsHitOfCast(*source, castParam, hurt)) RecordHitOfCast(battle, caster, target, *source, castParam);
}

// Heals of enemies, heals of system NPCs and heals of 0 raise nothing. The healer hears first,
// then the healed, and a crit adds one more event for the healer.
void OnSelfHealTarget(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                      int32_t hitIdx, const HurtDataOne& hurt) {
  if (!BattleHeroSvc::CheckIsFriend(caster, target) || BattleHeroSvc::IsSystemNpc(target) || hurt.damage == 0) return;
  const auto trigger = BattleSpellSvc::CreateEffectTrigger(&caster, &target, castParam, hitIdx);
  trigger->notTriggerEvent = true;
  trigger->eventValue = hurt.damage;
  ActiveBuffOnEvent(battle, caster, Event::SelfHealFriend, 0, trigger.get());
  ActiveBuffOnEvent(battle, target, Event::OnHealed, 0, trigger.get());
  if (hurt.isCrit == 1) ActiveBuffOnEvent(battle, caster, Event::HealCri, 0, trigger.get());
}

// Both sides get the shield type as the parameter. The trigger is not marked notTriggerEvent,
// unlike those of hits and heals.
void OnBreakShield(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                   int32_t shdType) {
  if (BattleHeroExt::IsDead(target)) return;
  const auto trigger = BattleSpellSvc::CreateEffectTrigger(&caster, &target, castParam, hitIdx);
  ActiveBuffOnEvent(battle, caster, Event::BreakShield, shdType, trigger.get());
  ActiveBuffOnEvent(battle, target, Event::BeBreakShield, shdType, trigger.get());
}

// The order matters: kill events, then the dead creature's buffs on others, then the survivors,
// and last the dead creature's own buffs. Without a cast there is no trigger, and every event is
// raised with null.
void OnHeroDie(BattleObj& battle, BattleHero& dead, BattleHero& killer, Ptr<SpellCastParam> castParam, int32_t hitIdx) {
  const auto trigger = castParam ? BattleSpellSvc::CreateEffectTrigger(&killer, &dead, *castParam, hitIdx) : nullptr;
  RaiseKillEvents(battle, dead, killer, castParam, trigger.get());
  RemoveBuffsOnOthers(battle, dead);
  TellSurvivors(battle, dead, killer, trigger.get());

  // Set this late because the trigger is shared: the killer and the witnesses have had their
  // events with the flag still unset, and only the dead creature's own buffs are raised with it
  // set.
  if (trigger) trigger->isDeathTrigger = true;
  ActiveBuffOnEvent(battle, dead, Event::SelfDie, ToInt(HeroDieReason::Kill), trigger.get());
  ActiveBuffOnEvent(battle, dead, Event::SelfDieBySpell, 0, trigger.get());
  OnListenEvent(battle, Event::AliveHeroChange);
}

}  // namespace Brask::SpellBuffEvent
