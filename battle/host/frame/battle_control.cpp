/*
 * Opens a battle and closes it in one of three ways. StartBattle casts the passives of commanders,
 * creatures and aid heroes, then adds the stage buffs, starts a tower-defence wave where there is
 * one, and sets up energy last. Each ending marks the battle for destruction before it reports
 * through BattleIOSvc. All state lives in the BattleObj that is passed in.
 */
#include "battle/host/frame/battle_control.h"

#include "battle/buff/rules/buff_event.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/script/tower_defence_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/special_statistics.h"
#include "battle/io/statistics.h"
#include "battle/io/view_outputs.h"
#include "core/base/arith.h"

namespace Brask::BattleControl {
namespace {

void CastPassives(BattleObj& battle, BattleHero& hero) {
  // Starting from 0 for each hero keeps what one hero's passives add to the counter from being
  // carried over to the next.
  battle._stackOverFlowCallCounter = 0;
  BattleHeroSvc::HeroCastPassiveSpell(battle, hero);
}

void CastPassivesOneByOne(BattleObj& battle, const HeroList& heroes) {
  // The count is read again on each pass, so a hero appended during the walk is still visited.
  for (int32_t i = 0; i < Count(heroes); ++i) {
    BattleHero& hero = *heroes[i];
    CastPassives(battle, hero);
    SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::HpChg);
  }
}

}  // namespace

void StartBattle(BattleObj& battle) {
  BattleLogExtension::Debug(battle, "BattleControl.StartBattle battle {0}", battle.BattleId());
  if (!BattleObjExt::IsHangupMainland(battle)) {
    CommanderCastPassiveSpell(battle);
    CastAllInitHeroPassiveSpell(battle);
    CastAllInitAidHeroPassiveSpell(battle);
  }
  InitMainlandAddBuff(battle);
  if (battle.combatType == MainlandCombatType::TowerDefense) BattleTDSvc::OnBattleTDWaveStart(battle);
  EnergyManager::StartBattle(battle);
}

void CommanderCastPassiveSpell(BattleObj& battle) { CastPassivesOneByOne(battle, battle.commanderList); }

// Every passive is cast before the first HpChg event goes out, so a buff that reacts to the event
// finds the passives of all creatures already cast. Death is tested again in the second walk, so a
// creature that has died since gets no event. System NPCs cast nothing here but do receive the
// event.
void CastAllInitHeroPassiveSpell(BattleObj& battle) {
  for (int32_t i = 0; i < Count(battle.creatures); ++i) {
    BattleHero& hero = *battle.creatures[i];
    if (!BattleHeroExt::IsDead(hero) && !BattleHeroSvc::IsSystemNpc(hero)) CastPassives(battle, hero);
  }
  for (int32_t i = 0; i < Count(battle.creatures); ++i) {
    BattleHero& hero = *battle.creatures[i];
    if (BattleHeroExt::IsDead(hero)) continue;
    battle._stackOverFlowCallCounter = 0;
    SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::HpChg);
  }
}

void CastAllInitAidHeroPassiveSpell(BattleObj& battle) { CastPassivesOneByOne(battle, battle.aidHeroList); }

void SetBattleAutoFight(BattleObj& battle, bool isAuto, std::vector<uint32_t> heroList) {
  // Without isAuto an empty list stays empty, which leaves no hero on the list.
  if (isAuto && heroList.empty()) {
    for (const auto commander : battle.commanderList) {
      if (commander->initSide == BattleSide::SideA) heroList.push_back(commander->objId);
    }
    for (const auto hero : battle.herosA) {
      // Members of herosA that are not of type Hero, or that began on another side, are left out.
      if (hero->heroType == HeroType::Hero && hero->initSide == BattleSide::SideA) heroList.push_back(hero->objId);
    }
  }
  battle.autoFightHeroes = std::move(heroList);
}

void OnBattleFinished(BattleObj& battle) {
  battle.needDestroy = true;
  BattleStatisticSvr::OnBattleEndWirteSpellStat(battle);
  BattleSpecialStatisticsSvc::OnBattleEnd(battle);
  BattleIOSvc::OnBattleEnd(battle);
  BattleLogExtension::Debug(battle, "BattleControl.OnBattleFinished battle {0} {1} totalFrame {2} totalDmg {3}",
                            battle.BattleId(), ToInt(battle.finishType), battle.battleStats->TotalFrame,
                            battle.battleStats->TotalDamageHp);
}

void OnBattleSkip(BattleObj& battle) {
  BattleLogExtension::Debug(battle, "BattleControl.OnBattleSkip battle {0}", battle.BattleId());
  battle.needDestroy = true;
  BattleIOSvc::OnBattleSkip(battle);
}

void OnBattleInitFail(BattleObj& battle) {
  battle.needDestroy = true;
  // UpdateBattleFinish stores the result before OnBattleFinished; here nothing has judged the
  // battle, so the result is written directly. finishType keeps its value.
  battle.battleStats->Result = ToInt(BattleResultType::Failed);
  BattleIOSvc::OnBattleEnd(battle);
}

// UpdateAllHero advances _showFrame, and leaves it alone in frames that a freeze still covers.
int32_t GetBattleShowTimeMs(const BattleObj& battle) { return battle._showFrame * BattleConst::LogicFrameMs; }

}  // namespace Brask::BattleControl
