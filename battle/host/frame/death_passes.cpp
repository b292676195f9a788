/*
 * Settles the creatures in `battle.deadHeros` after a frame's actions. The first passes take back
 * those that revive; what is left then decides the fate of aid heroes and of a duel, dead areas
 * kill whoever stands in them, and the last pass takes the dead out of the battle. All passes
 * share that one list, so their order decides who still counts as dead. `alreadyTriggerDieEvent`
 * marks a creature that has been taken out but is still listed because its bullets fly on.
 */
#include "battle/host/frame/death_passes.h"

#include "battle/ai/select/target_select.h"
#include "battle/buff/effect/property/hp_max.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/damage/bullet/bullet_control.h"
#include "battle/effect/battle_state/dead_area.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/finish_rules.h"
#include "battle/host/hero_entry.h"
#include "battle/host/rules/magic_field_svc.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/host/script/tower_defence_svc.h"
#include "battle/host/setup/monster_group_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/view_outputs.h"
#include "battle/world/map/ai_map_actor.h"
#include "core/containers/list.h"

namespace Brask::BattleLogicUpdate {
namespace {

// One living creature of the side is enough to keep its aid heroes. The list is shared by the
// sides, so each aid hero is checked for its own.
void KillAidHeroesOfFallenSide(BattleObj& battle, int32_t side) {
  if (!AIHeroTargetSelect::AliveHeroNoCheckBySide(battle, side).empty()) return;
  for (int32_t i = 0; i < Count(battle.aidHeroList); ++i) {
    BattleHero& aid = *battle.aidHeroList[i];
    if (aid.fightSide == side) aid.SetDead(HeroDieReason::None);
  }
}

// A magic field is destroyed through its own service. Types not named here survive a dead area.
void KillInDeadArea(BattleHero& hero, HeroDieReason reason) {
  switch (hero.heroType) {
    case HeroType::Hero:
    case HeroType::Monster:
    case HeroType::Summon: return BattleHeroSvc::RemoveHero(hero, reason);
    case HeroType::MagicField: return BattleMagicFieldSvc::DestroyMagicField(hero, reason);
    default: return;
  }
}

void TakeOutOfBattle(BattleObj& battle, BattleHero& hero) {
  // Set before anything else, so the calls below already find the death marked as handled, and
  // later frames do not repeat it.
  hero.alreadyTriggerDieEvent = true;
  // Buffs end while the creature is still in the working lists and on the map.
  SpellBuffEvent::RemoveBuffOnEvent(battle, &hero, BuffRemoveEvent::OwnerDead);
  hero.Body.clear();
  hero.BigBodySummonUnit = 0;
  BattleGlobalSignSvc::OnHeroDie(battle, hero);

  Remove(battle.creatures, &hero);
  battle.creaturesMap.Remove(hero.objId);
  if (const auto list = BattleControl::WorkingListOf(battle, hero)) Remove(*list, &hero);
  if (hero.creator) Remove(hero.creator->summons, &hero);
  hero.MapActor->RemoveAndDestroy();
  BattleIOSvc::OnHeroDie(battle, hero);
}

// Only sets the flag that the finish rules read for the KillHero condition; the battle is not
// ended here. The stage's desc must be present.
void CheckKillWinsBattle(BattleObj& battle, const BattleHero& dead) {
  const WinCondition condition = BattleControl::GetWinCondition(battle, *battle.mainlandDesc);
  if (condition.type == WinConditionType::KillHero && condition.param == dead.DescId) battle.effectWin = true;
}

}  // namespace

// The returning creatures come off the list first, so that their deaths neither bring down aid
// heroes nor clear a duel.
void RunDeathPasses(BattleObj& battle) {
  UpdateRevivingDie(battle);
  UpdateMoribundDie(battle);
  UpdateAidHeroDie(battle);
  TriggerHeroDie(battle);
  UpdateDeadArea(battle);
  UpdateDeadHero(battle);
}

void UpdateRevivingDie(BattleObj& battle) {
  // Backwards, so that removing an entry does not shift those still to be visited.
  for (int32_t i = Count(battle.deadHeros) - 1; i >= 0; --i) {
    BattleHero& hero = *At(battle.deadHeros, i);
    if (HeroStateSvc::IsInState(hero, HeroStateID::ProhibitReviving)) continue;
    // A creature with no hit points and a maximum of 1 or less is not offered a revival.
    if (BattleHeroExt::GetHpMax(hero) <= 1 && BattleHeroExt::GetHp(hero) == 0) continue;
    if (hero.CheckRevivingDead()) RemoveAt(battle.deadHeros, i);
  }
}

void UpdateMoribundDie(BattleObj& battle) {
  for (int32_t i = Count(battle.deadHeros) - 1; i >= 0; --i) {
    BattleHero& hero = *At(battle.deadHeros, i);
    // A true result skips the creature, which then stays on the list of the dead.
    const bool sideHasFallen = hero.CheckThisHeroFriendAlive();
    if (sideHasFallen) continue;

    const int64_t hpMax = BattleHeroExt::GetHpMax(hero);
    if (hpMax < 1) {
      BATTLE_TRACE(battle, "BattleLogicUpdate.UpdateMoribundDie fail heroHpMax is valid hero:({0})-({1})", hero.objId,
                   hero.DescId);
      // Asks for just enough to reach 1: a maximum of -5 gives a change of 6.
      BuffEffectAddHpMax::ChangeHpMax(hero, 1 - hpMax, nullptr);
    }
    if (hero.CheckMoribundDead()) RemoveAt(battle.deadHeros, i);
  }
}

void UpdateAidHeroDie(BattleObj& battle) {
  bool revivingA = false;
  bool revivingB = false;
  bool deadA = false;
  bool deadB = false;
  for (int32_t i = 0; i < Count(battle.deadHeros); ++i) {
    const auto hero = battle.deadHeros[i];
    if (hero->CheckHasRevivingHero(revivingA, revivingB)) continue;
    deadA |= hero->fightSide == BattleSide::SideA;
    deadB |= hero->fightSide == BattleSide::SideB;
    if (deadA && deadB) break;
  }
  // The kills wait until the loop is over, as they may change the list that it walks.
  if (deadA) KillAidHeroesOfFallenSide(battle, BattleSide::SideA);
  if (deadB) KillAidHeroesOfFallenSide(battle, BattleSide::SideB);
}

void TriggerHeroDie(BattleObj& battle) {
  if (!battle.deadHeros.empty()) UpdateDuel(battle);
}

void UpdateDuel(BattleObj& battle) {
  for (const auto hero : battle.deadHeros) {
    // One duellist among the dead clears the whole duel, so the rest need no look.
    if (battle.DuelHero.Contains(hero->objId)) return battle.DuelHero.Clear();
  }
}

void UpdateDeadArea(BattleObj& battle) {
  for (int32_t areaIndex = 0; areaIndex < Count(battle.deadAreas); ++areaIndex) {
    // A copy, which stays valid even if the kills below change `deadAreas`.
    const DeadArea area = battle.deadAreas[areaIndex];
    for (int32_t i = Count(battle.creatures) - 1; i >= 0; --i) {
      BattleHero& hero = *At(battle.creatures, i);
      // Whoever died in an earlier area is passed over, so the first matching area gives the
      // reason of death.
      if (BattleHeroExt::IsDead(hero) || !SpellEffectSetDeadArea::CheckNeedDie(hero, area)) continue;
      KillInDeadArea(hero, area.dieReson);
    }
  }
}

void UpdateDeadHero(BattleObj& battle) {
  bool sideBDied = false;
  for (int32_t i = Count(battle.deadHeros) - 1; i >= 0; --i) {
    BattleHero& hero = *At(battle.deadHeros, i);
    if (!hero.alreadyTriggerDieEvent) {
      TakeOutOfBattle(battle, hero);
      // Only a creature taken out in this run counts, not one that is still listed for its
      // bullets.
      sideBDied |= BattleControl::WorkingListOf(battle, hero) == &battle.herosB;
    }
    // The test comes before the update, so a list that empties below is noticed in the next run at
    // the earliest. A KillHero win therefore waits for the victim's last bullet.
    if (hero.spellCastingInst._bulletList.empty()) {
      CheckKillWinsBattle(battle, hero);
      RemoveAt(battle.deadHeros, i);
    } else {
      BattleSpellBulletControl::UpdateBullet(battle, hero);
    }
  }
  // However many of side B died, the services below are called once, after all of them have left
  // the lists.
  if (!sideBDied) return;

  BattleMonsterGroupSvc::OnHaveBSideHeroDie(battle);
  if (battle.combatType == MainlandCombatType::TowerDefense) BattleTDSvc::CheckOneWaveEnd(battle);
}

}  // namespace Brask::BattleLogicUpdate
