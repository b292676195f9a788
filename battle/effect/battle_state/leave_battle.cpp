/*
 * Takes creatures out of the battle for a while and brings them back. DoEffectInner stores the
 * terms of the absence in leaveBattleData, and OnHeroLeaveBattle then makes the hero immune and
 * marks it with isLeave. CheckCanReturn weighs the time and the return condition, and
 * OnHeroReturnBattle undoes the departure. leaveBattleData must be set before the departure and is
 * dropped on return. A row may also have the departure announced to buffs as a death.
 */
#include "battle/effect/battle_state/leave_battle.h"

#include <algorithm>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/battle_log.h"
#include "battle/host/setup/hero_map_actor.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/battle_records.h"
#include "battle/host/state/host_enums.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

Shared<LeaveBattleData> AbsenceOf(const NewSpellEffectDesc& desc) {
  auto absence = MakeShared<LeaveBattleData>(/*leaveMs=*/desc.param1, /*minLeaveMs=*/desc.param6);
  absence->remainInMap = desc.param5 == 1;
  const ReturnCondType condition{desc.param2};
  // Numbers outside the known conditions leave returnCond at its default, so param3 and param4 are
  // stored only along with a valid one.
  if (condition > ReturnCondType::None && condition < ReturnCondType::Max) {
    absence->returnCond = condition;
    absence->returnParam1 = desc.param3;
    absence->returnParam2 = desc.param4;
  }
  return absence;
}

// Raises the events of a death for a creature that only leaves. Creatures without any buff are not counted as alive.
void AnnounceAsDeath(BattleObj& battle, const BattleHero& caster, BattleHero& leaver) {
  const auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerCaster = leaver.creator ? leaver.creator : &leaver;
  trigger->triggerTarget = &leaver;
  const auto raise = [&](BattleHero& hero, BuffEffectEvent event, int64_t value) {
    SpellBuffEvent::ActiveBuffOnEvent(battle, hero, event, value, trigger.get());
  };

  HeroList aliveA;
  HeroList aliveB;
  for (int32_t i = 0; i < Count(battle.creatures); ++i) {
    BattleHero& hero = *battle.creatures[i];
    if (BattleHeroExt::IsDead(hero) || hero.buffList.empty()) continue;
    if (&hero != &leaver && BattleHeroSvc::CheckIsFriend(hero, leaver))
      raise(hero, BuffEffectEvent::FriendDie, leaver.DescId);
    // Those who hurt the leaver are told, apart from the caster whose spell sends it away.
    if (&hero != &caster && leaver.beHurtHeros.Contains(hero.objId))
      raise(hero, BuffEffectEvent::SecondaryAttack, leaver.DescId);
    if (hero.initSide == BattleSide::SideA) aliveA.push_back(&hero);
    if (hero.initSide == BattleSide::SideB) aliveB.push_back(&hero);
  }
  if (aliveA.size() == 1) raise(*aliveA.front(), BuffEffectEvent::OnlySelfAlive, 0);
  if (aliveB.size() == 1) raise(*aliveB.front(), BuffEffectEvent::OnlySelfAlive, 0);
  raise(leaver, BuffEffectEvent::SelfDie, 1);
}

bool ReturnConditionHolds(const BattleObj& battle, const BattleHero& hero, const LeaveBattleData& data) {
  switch (data.returnCond) {
    case ReturnCondType::PointFriendAllDie:
      // none_of holds for an empty list, so if no creature of that DescId is there, the condition
      // is met at once.
      return std::ranges::none_of(
          hero.initSide == BattleSide::SideA ? battle.herosA : battle.herosB,
          [&](Ptr<BattleHero> other) { return other->DescId == data.returnParam1 && !BattleHeroExt::IsDead(*other); });
    case ReturnCondType::SelfSummonAllDie:
      return std::ranges::none_of(hero.summons, [](Ptr<BattleHero> summon) {
        return summon->heroType == HeroType::Summon && !BattleHeroExt::IsDead(*summon);
      });
    case ReturnCondType::DuelHeroDie: return battle.DuelHero.empty();
    default: return false;
  }
}

void GiveReturnBuff(BattleObj& battle, BattleHero& hero, const LeaveBattleData& absence) {
  if (!absence.SrcSpell || absence.returnLeaveBuffId <= 0) return;
  const auto row = SpellBuffDescMgr::Instance().GetConfig(absence.returnLeaveBuffId, 1);
  if (!row) return;
  SpellEffectAddBuff::AddBuff(battle, *absence.SrcSpell->caster, hero, row->id, 1, 1, row->duration,
                              absence.SrcSpell.get(), 1);
}

}  // namespace

void SpellEffectLeaveBattle::OnHeroLeaveBattle(BattleObj&, BattleHero& hero, bool hide) {
  HeroStateSvc::AddState(hero, HeroStateID::ImmuneDamage);
  if (hide) HeroStateSvc::AddState(hero, HeroStateID::HideShow);
  // remainInMap decides here and again on return whether BattleInitSvc is involved, so it must not
  // change during the absence.
  if (!hero.leaveBattleData->remainInMap) BattleInitSvc::OnHeroLeaveBattle(hero);
  hero.isLeave = true;
}

bool SpellEffectLeaveBattle::CheckCanReturn(BattleObj& battle, BattleHero& hero, const LeaveBattleData& data,
                                            int32_t& returnReason) {
  returnReason = ToInt(ReturnCondType::None);
  // Time is tested first and beats the minimum: at leaveTimeMs 0 the hero returns even with
  // minLeaveTimeMs at 500.
  if (data.leaveTimeMs < 1) {
    returnReason = ToInt(ReturnCondType::TimeLimit);
    return true;
  }
  // The minimum only holds back the condition: with 4000 left and a minimum of 500 the answer is
  // no, even if the condition is met.
  if (data.minLeaveTimeMs >= 1) return false;
  returnReason = ToInt(data.returnCond);
  return ReturnConditionHolds(battle, hero, data);
}

void SpellEffectLeaveBattle::OnHeroReturnBattle(BattleObj& battle, BattleHero& hero, int32_t returnReason) {
  // A second owner of the data: the hero's own pointer is cleared below, yet the last line still
  // reads the absence.
  const auto absence = hero.leaveBattleData;
  hero.isLeave = false;
  // Ends the duel for the rest too: others waiting on DuelHeroDie find DuelHero empty, and a new
  // duel may start.
  if (absence->returnCond == ReturnCondType::DuelHeroDie) battle.DuelHero.Clear();
  if (!absence->remainInMap) BattleInitSvc::OnHeroReturnBattle(hero);

  hero.leaveBattleData = nullptr;
  HeroStateSvc::SubState(hero, HeroStateID::ImmuneDamage);
  // The absence is already over for buffs that answer this event, with isLeave and the data gone;
  // only HideShow is lifted after it.
  SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::ReturnBattle, returnReason);
  HeroStateSvc::SubState(hero, HeroStateID::HideShow);
  if (!absence->remainInMap) GiveReturnBuff(battle, hero, *absence);
}

void SpellEffectLeaveBattle::DoEffectInner(const EffectContext& context, BattleHero& target) const {
  const NewSpellEffectDesc& desc = context.desc;
  BATTLE_TRACE(context.battle, "SpellEffectLeaveBattle.DoEffectInner target {0}-{1}", target.objId, target.DescId);
  if (BattleHeroExt::IsDead(target) || desc.param1 <= 0) return;
  // A second absence would overwrite the running one and add ImmuneDamage twice, while the return
  // takes it off once.
  if (target.isLeave) {
    BattleLogExtension::Error(context.battle, "SpellEffectLeaveBattle.DoEffectInner hero:{0}-{1} isLeave", target.objId,
                              target.DescId);
    return;
  }

  const bool playsDead = desc.param7 == 1;
  target.leaveBattleData = AbsenceOf(desc);
  // A creature that plays dead is not hidden. It leaves first, so buffs that hear of the death
  // find it already marked absent.
  OnHeroLeaveBattle(context.battle, target, !playsDead);
  if (playsDead) AnnounceAsDeath(context.battle, context.caster, target);
}
BRASK_EFFECT(SpellEffectLeaveBattle);

}  // namespace Brask
