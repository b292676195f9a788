/*
 * Takes creatures out of the fight and answers who is still standing on a side. A kill goes
 * through OnHeroDie, which marks the victim and then informs buffs, spells, energy, relics,
 * scripts and statistics in a fixed order. A removal without a killer goes through RemoveHero,
 * which fires buff events but gives no kill energy and records no kill. The two meet when the last
 * counted creature of a side falls: the transform summons of the other side are then removed. The
 * queries share one search for the first living creature that matches.
 */
#include "battle/hero/rules/death.h"

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_registry.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/script/relics.h"
#include "battle/host/script/script_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/special_statistics.h"
#include "battle/io/statistics.h"
#include "battle/spell/cast/cast_sequence.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/state/cast_param.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask::BattleHeroSvc {
namespace {

template <class Predicate>
Ptr<BattleHero> FirstAliveOfSide(const BattleObj& battle, int32_t side, Predicate matches) {
  const auto heroes = GetHeroBySideUnsafe(battle, side);
  // A side without a list has nobody alive, so the queries for a fallen side answer true for it.
  if (!heroes) return nullptr;
  for (const auto hero : *heroes) {
    if (!BattleHeroExt::IsDead(*hero) && matches(*hero)) return hero;
  }
  return nullptr;
}

void DropDelayedDamageOnKill(DelayDmgInfo& delay) {
  if (delay.buffObjId != 0 && delay.removeType == 0) delay.dmgList.clear();
}

}  // namespace

void OnHeroDie(BattleObj& battle, BattleHero& hero, BattleHero& caster, Ptr<SpellCastParam> castParam, int32_t hitIdx,
               bool skipKillEnergy) {
  // Ending the dead creature's spell may drop this very cast.
  const auto heldCast = Share(castParam);

  BATTLE_TRACE(battle, "BattleHeroSvc.OnHeroDie hero {0}-{1} caster {2}-{3} spell {4} hitIdx {5}", hero.objId,
               hero.DescId, caster.objId, caster.DescId, castParam ? castParam->SpellId() : 0, hitIdx);
  // The mark comes before the handlers, so they all run for a creature that is already dead, and
  // the check of the side at the end no longer finds it standing.
  hero.SetDead(HeroDieReason::Kill);
  // The attack speed data is updated at once just for a victim without `MoribundInfos`.
  if (CheckMoribundInfoDie(hero)) BattleLogicUpdate::UpdateAtkSpeedInfo(hero);
  DoPandaHealChainOnDie(hero, castParam, hitIdx);
  SpellBuffSvc::DealLinkHeroDead(battle, hero);
  SpellBuffEvent::OnHeroDie(battle, hero, caster, castParam, hitIdx);
  BattleSpellControl::OnHeroDie(battle, hero);
  SpellCastSequenceSvc::OnHeroDie(battle, hero);

  // The victim's kind of bar chooses the rule, not the killer's; recorded battles depend on it.
  if (!skipKillEnergy) EnergyManager::GetClassByEnumType(hero).OnKillEnemy(caster, hero);
  BattleRelic::OnHeroDie(battle, hero, caster);
  MainlandScriptSvc::OnHeroDie(battle, hero, &caster, castParam, hitIdx);
  BattleStatisticSvr::OnHeroDie(battle, hero, caster);
  BattleSpecialStatisticsSvc::OnHeroDie(battle, hero, caster, castParam);
  // This concerns the killer's own pending damage, not the victim's.
  DropDelayedDamageOnKill(caster.delayDmgInfo);
  if (SideHeroOnGroudAllDead(battle, hero.initSide)) HandleTransformSummonReturn(battle, hero);
}

void DoDefendDead(BattleHero& totalTarget, BattleHero& caster, BattleObj& battle, SpellCastParam& castParam,
                  int32_t hitIdx) {
  if (BattleHeroExt::GetHp(totalTarget) >= 1) return;
  // Buffs that react to a deadly hit fire while the creature is not yet marked dead, ahead of the
  // death events in OnHeroDie.
  SpellBuffEvent::ActiveBuffOnEvent(battle, totalTarget, BuffEffectEvent::DeadlyHit);
  OnHeroDie(battle, totalTarget, caster, &castParam, hitIdx);
}

void RemoveHero(BattleHero& hero, HeroDieReason dieReason) {
  // A creature that is already dead is left alone, so its friends and its own buffs do not hear of
  // the death a second time.
  if (hero.isDead) return;

  BattleObj& battle = *hero.Battle;
  BATTLE_TRACE(battle, "BattleHeroSvc.RemoveHero  hero {0}-{1}", hero.objId, hero.DescId);
  hero.SetDead(dieReason);
  BattleLogicUpdate::UpdateAtkSpeedInfo(hero);

  const auto trigger = MakeShared<EffectTrigger>();
  // A summon's death is attributed to its creator, and that of a creature without one to itself.
  trigger->triggerCaster = hero.creator ? hero.creator : Ptr(&hero);
  trigger->triggerTarget = &hero;
  // The buffs fired here may add creatures. Walking by index and reading the count again on each
  // round keeps the loop valid and reaches those appended meanwhile.
  for (int32_t i = 0; i < Count(battle.creatures); ++i) {
    BattleHero& other = *battle.creatures[i];
    if (&other == &hero || !CheckIsFriend(other, hero)) continue;
    SpellBuffEvent::ActiveBuffOnEvent(battle, other, BuffEffectEvent::FriendDie, hero.DescId, trigger.get());
  }
  // The creature's own buffs come last, after its friends have reacted, and they get the reason of
  // death where the friends got its id.
  SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::SelfDie, ToInt(dieReason), trigger.get());
}

void HandleTransformSummonReturn(BattleObj& battle, const BattleHero& deadHero) {
  // RemoveHero fires buff events in the middle of this walk. Going from the end means that
  // creatures appended by them are not visited.
  for (int32_t i = Count(battle.creatures) - 1; i >= 0; --i) {
    BattleHero& summon = *At(battle.creatures, i);
    // It is the summons facing the fallen side that go, and of those just the ones that replaced
    // another hero.
    if (summon.initSide == deadHero.initSide || !summon.isTransformSummon || !summon.originalHero) continue;
    BATTLE_TRACE(battle,
                 "BattleHeroSvc.HandleTransformSummonReturn transform summon {0}-{1} return original hero {2}-{3}",
                 summon.objId, summon.DescId, summon.originalHero->objId, summon.originalHero->DescId);
    RemoveHero(summon, HeroDieReason::None);
  }
}

bool CheckMoribundInfoDie(const BattleHero& hero) { return !hero.MoribundInfos; }

bool SideHeroOnGroudAllDead(const BattleObj& battle, int32_t side) {
  // Aid heroes and creatures that have left do not keep a side standing, though SideHeroAllDead
  // still counts them while they live.
  return !FirstAliveOfSide(battle, side,
                           [](const BattleHero& hero) { return hero.heroType != HeroType::AidHero && !hero.isLeave; });
}

bool SideHeroAllDead(const BattleObj& battle, int32_t side) {
  return !FirstAliveOfSide(battle, side, [](const BattleHero&) { return true; });
}

Ptr<BattleHero> GetAliveBoss(const BattleObj& battle, int32_t side) {
  return FirstAliveOfSide(battle, side, [](const BattleHero& hero) { return hero.isBoss; });
}

bool IsMonsterAllDead(const BattleObj& battle) {
  return !FirstAliveOfSide(battle, BattleSide::SideB,
                           [](const BattleHero& hero) { return hero.heroType == HeroType::Monster; });
}

void DeleteDeathHeroFromList(const BattleObj& battle, HeroList& list) {
  // Going backwards, a removal moves only entries that were already checked. With two dead
  // creatures in a row, a forward walk would step over the second one.
  for (int32_t i = Count(list) - 1; i >= 0; --i) {
    if (!BattleHeroExt::IsDead(*list[i])) continue;
    BATTLE_TRACE(battle, "BattleHeroSvc.DeleteDeathHeroFromList battle {0} hero {1}", battle.BattleId(),
                 list[i]->objId);
    RemoveAt(list, i);
  }
}

}  // namespace Brask::BattleHeroSvc
