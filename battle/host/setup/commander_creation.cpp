/*
 * Creates the commanders of a battle: those the record names for sides A and B, then the one the
 * stage's spawn row names for side B. Each goes through InitCommanderSide, which checks its row,
 * has CreateCommander build the creature, and only then enters it into the battle and reports it
 * to the outputs. CreateCommander itself enters nothing, so a caller that uses it directly has to
 * do that.
 */
#include "battle/host/setup/commander_creation.h"

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/property/battle_prop_calc.h"
#include "battle/hero/property/spell_sets.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/setup/battle_init.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/enemy_line_up.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/view_outputs.h"
#include "config/hero/commander_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "config/world/mainland_spawn_desc.h"

namespace Brask::BattleInitSvc {

void InitCommander(BattleObj& battle) {
  const DBCommander& sideA = battle.initBattleData->CommanderInfoA.Commander;
  const DBCommander& sideB = battle.initBattleData->CommanderInfoB.Commander;
  // An id of zero or less means that the side has no commander and is passed over in silence.
  if (sideA.DescId > 0) InitCommanderSide(battle, sideA.DescId, sideA.Level, BattleSide::SideA);
  // Side B's commander takes side A's level; recorded battles depend on it.
  if (sideB.DescId > 0) InitCommanderSide(battle, sideB.DescId, sideA.Level, BattleSide::SideB);
  InitMonsterCommander(battle);
}

void InitMonsterCommander(BattleObj& battle) {
  // Returns before RequireSpawn, which would log a missing stage or row as fatal; stage id 0 is
  // thus no error.
  if (battle.MainlandId() == 0) return;
  BATTLE_TRACE(battle, "BattleInitSvc.InitMonsterCommander battle {0} mainlandId {1}", battle.BattleId(),
               battle.MainlandId());
  const auto spawn =
      RequireSpawn(battle, "BattleInitSvc.InitMonsterCommander battle {0} mainlandId {1} no MainlandDesc",
                   "BattleInitSvc.InitMonsterCommander battle {0} mainlandId {1} no MainlandSpawnDesc");
  // Side B may already have a commander from the record; this one is created in addition to it.
  if (spawn && spawn->commanderId > 0) InitCommanderSide(battle, spawn->commanderId, /*level=*/1, BattleSide::SideB);
}

void InitCommanderSide(BattleObj& battle, int32_t commanderId, int32_t level, int32_t side) {
  // Tested here so that an unknown id is logged as an ordinary error; CreateCommander reports the
  // same case as fatal.
  if (!CommanderDescMgr::Instance().GetConfig(commanderId)) {
    BattleLogExtension::Error(battle, "BattleInisSvc.InitCommanderSide error commanderId {0}", commanderId);
    return;
  }
  const auto commander = CreateCommander(battle, commanderId, level, side);
  if (!commander) {
    BattleLogExtension::Error(battle,
                              "BattleInisSvc.InitCommanderSide battle {0} mainland {1} create ommander {2} fail",
                              battle.BattleId(), battle.MainlandId(), commanderId);
    return;
  }
  BattleControl::HeroEnterMap(battle, *commander);
  BattleIOSvc::OnCommanderEnter(battle, *commander);
  BATTLE_TRACE(battle, "BattleInisSvc.InitCommanderSide  Create Commander success {0} {1}", commander->DescId,
               commander->objId);
}

Ptr<BattleHero> CreateCommander(BattleObj& battle, int32_t commanderId, int32_t level, int32_t side) {
  const auto desc = CommanderDescMgr::Instance().GetConfig(commanderId);
  if (!desc) {
    BattleLogExtension::InitFetal(battle, "BattleInitSvc.CreateCommander invalid commander {0}", commanderId);
    return nullptr;
  }

  BattleHero& hero = battle.NewHero();
  // The star comes from the row's quality; fields not named here keep their defaults.
  hero.NewHeroInfo().Dbhero = {.DescId = commanderId, .Level = level, .Star = desc->quality};
  hero.DescId = commanderId;
  hero.heroType = HeroType::Commander;
  hero.noBlock = true;
  hero.level = level;
  hero.propConfigId = CommDefine::CommanderPropId;
  hero.featureConfigId = CommDefine::CommanderFeatureId;
  hero.initSide = hero.fightSide = side;
  // Integer halves of the area: an extent of 9001 gives 4500.
  PlaceOnMap(hero, battle.lineposDesc->battleAreaX / 2, battle.lineposDesc->battleAreaZ / 2, FacingOfSide(side));

  // Same order as for heroes: properties, spells, attack speed, starting values, hurt time. No
  // walk speed is set.
  BattlePropCalcSvc::InitCommanderProp(hero, hero.featureConfigId, hero.propConfigId);
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
  hero.noEnergy = true;
  BattleSpellInitSvc::InitCommanderSpell(hero, *desc);
  BattleLogicUpdate::UpdateAtkSpeedInfo(hero);
  BattlePropCalcSvc::InitStartProp(hero);
  InitHeroHurtTime(battle, hero);
  BATTLE_TRACE(battle, "BattleInitSvc.CreateCommander hero {0} succ", hero.DescId);
  return &hero;
}

}  // namespace Brask::BattleInitSvc
