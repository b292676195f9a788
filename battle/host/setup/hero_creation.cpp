/*
 * Creates the heroes of a battle from its record: the run's employees first, then side A's team
 * or, in PvP, both teams. InitHeroSide works out race counts and arena properties over the whole
 * team, then passes them on as each hero is created. BuildHero makes the body, and properties,
 * spells and the values derived from them follow in that order. Aid heroes get military spells in
 * place of their own and are taken off the field, while employees are created as monsters and then
 * turned into heroes.
 */
#include "battle/host/setup/hero_creation.h"

#include <algorithm>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/property/battle_prop_calc.h"
#include "battle/hero/property/entity_item_operate.h"
#include "battle/hero/property/part/arena_part.h"
#include "battle/hero/property/part/military_continue_part.h"
#include "battle/hero/property/part/wakeup_potential_part.h"
#include "battle/hero/property/race_counts.h"
#include "battle/hero/property/spell_sets.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/team_props.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/script/tower_defence_svc.h"
#include "battle/host/setup/battle_init.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/special_statistics.h"
#include "battle/spell/book/spell_init.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_desc.h"
#include "config/hero/hero_desc.h"
#include "config/hero/hero_military_desc.h"

namespace Brask::BattleInitSvc {
namespace {

using BattleLogExtension::InitFetal;

bool IsTowerDefence(const BattleObj& battle) { return battle.combatType == MainlandCombatType::TowerDefense; }

// Both checks come before any creature is made, so a rejected hero leaves nothing behind in the
// battle.
Ptr<const HeroDesc> FindValidHeroDesc(BattleObj& battle, int32_t descId) {
  const auto desc = HeroDescMgr::Instance().GetConfig(descId);
  if (!desc) {
    InitFetal(battle, "BattleInitSvc.InitHero hero {0} no HeroDesc", descId);
    return nullptr;
  }
  if (!BattleHeroSvc::IsVaildProfType(desc->prof)) {
    InitFetal(battle, "BattleInitSvc.InitHero hero {0} invalid prof {1}", descId, desc->prof);
    return nullptr;
  }
  return desc;
}

// Changes the stored record, not a copy, so BuildHero's later reads of the level, for the hero and
// for its subraces, see the fixed value. Hero 154 gets level 8 whatever was recorded; heroes not
// in the table keep theirs.
void ForcePrologueLevel(DBHero& stored) {
  struct FixedLevel {
    int32_t descId;
    int32_t level;
  };
  static constexpr FixedLevel kLevels[] = {{154, 8}, {155, 1}, {157, 1}};
  for (const FixedLevel& fixed : kLevels) {
    if (fixed.descId == stored.DescId) stored.Level = fixed.level;
  }
}

void SwapEnergyAndAnger(BattleHero& hero) {
  // Turns 0 into 1 and 1 into 0; other energy types stay as they are.
  if (hero.EnergyType == 0 || hero.EnergyType == 1) hero.EnergyType = 1 - hero.EnergyType;
}

// A creature on the map, as yet in no list and without properties or spells.
BattleHero& BuildHero(BattleObj& battle, HeroInfo& info, const HeroDesc& desc, int32_t side, HeroType type) {
  DBHero& stored = info.Dbhero;
  if (battle.MainlandId() == PrologueStageId) ForcePrologueLevel(stored);

  BattleHero& hero = battle.NewHero();
  // The hero points into the record's list and holds no copy, so that list must not be resized
  // while the hero is in use.
  hero.heroInfo = &info;
  hero.heroType = type;
  // Both ids start equal. InitAidHero later replaces DescId alone, so RelatedHeroDescId still
  // tells which hero was recorded.
  hero.DescId = hero.RelatedHeroDescId = stored.DescId;
  hero.initSide = hero.fightSide = side;
  hero.name = desc.name;
  hero.EnergyType = desc.energyType;
  hero.ModelRadius = ScaledModelRadius(battle, desc.modelRadius);
  hero.race = RaceType{desc.race};
  hero.colabType = desc.colabType;
  hero.profProp = ProfProp{desc.prof};
  hero.profType = ProfType{desc.profType};
  hero.rangeType = HeroRangeType{desc.rangeType};
  hero.level = stored.Level;
  hero.subraceList = CalculatePlayerPropUtils::GetSubraceList(hero.DescId, hero.level, stored.AwakeSubrace);
  // A running maximum for side A, aid heroes included: levels 30, 45 and 40 raise it to 45.
  // Employees do not pass through here.
  if (side == BattleSide::SideA) battle.topLevelA = std::max(battle.topLevelA, hero.level);
  LoadModelHeight(hero);

  PlaceOnMap(hero, info.PosX, info.PosZ, FacingOfSide(side));
  hero.initFacing = hero.MapActor->Facing();
  // Has to follow the assignment from the row above, which would otherwise overwrite the swapped
  // type.
  if (HeroWakeupPotentialPart::CalcChangeEnergyType(info) > 0) SwapEnergyAndAnger(hero);
  return hero;
}

void FileHero(BattleObj& battle, BattleHero& hero) {
  BattleControl::HeroEnterMap(battle, hero);
  BattleSpecialStatisticsSvc::InitStatist(hero);
}

// Call once the properties are complete, the record's additions included. SetWalkSpeed also needs
// the map actor, so BuildHero must have run.
void DeriveFromProperties(BattleObj& battle, BattleHero& hero) {
  BattleLogicUpdate::UpdateAtkSpeedInfo(hero);
  SetWalkSpeed(hero);
  BattlePropCalcSvc::InitStartProp(hero);
  InitHeroHurtTime(battle, hero);
}

// The row of the highest continuation that the hero has learned.
Ptr<const HeroMilitarySysContinueDesc> FindMilitaryDesc(BattleObj& battle, const BattleHero& hero) {
  const auto levels = EntityItemOperate::GetAllMilitaryContinueLevel(hero.heroInfo->Dbhero);
  if (levels.empty()) {
    InitFetal(battle, "BattleInitSvc.InitAidHero hero {0} no military level", hero.DescId);
    return nullptr;
  }
  int32_t key = 0;
  // The id weighs a hundred times the value, so while values stay below 100 the highest id wins
  // and the value decides only within it: (1, 9) and (2, 3) give 109 and 203, and 203 is looked
  // up.
  for (const IDValue32& level : levels) key = std::max(key, level.Value + level.Id * 100);

  const auto desc = HeroMilitarySysContinueDescMgr::Instance().GetConfig(hero.DescId, key);
  if (!desc) {
    BattleLogExtension::Error(
        battle,
        "BattleSpellInitSvc.InitMonsterSpell invalid HeroMilitarySysContinueDesc is valid: descId:{0} vKey :{1}",
        hero.DescId, key);
  }
  return desc;
}

void AddMilitarySpells(BattleObj& battle, BattleHero& hero) {
  // A spell without a row is logged and skipped, and the others are still added. When AddSpell
  // gives nothing back, just the cast limit is left out; the sub-spell is added if the row asks
  // for it.
  for (const auto& [spellId, level] : HeroMilitaryContinuePart::GetHeroAllMilitarySpell(*hero.heroInfo)) {
    const auto desc = SpellDescMgr::Instance().GetConfig(spellId, level);
    if (!desc) {
      BattleLogExtension::Error(battle, "BattleSpellInitSvc.InitMonsterSpell invalid spell {0} lv {1} monsterId {2}",
                                spellId, level, hero.DescId);
      continue;
    }
    if (const auto spell = BattleSpellInitSvc::AddSpell(hero, spellId, level, false)) {
      spell->CastMaxCount = HeroMilitaryContinuePart::GetHeroAllMilitarySpellCount(hero.heroInfo->Dbhero);
    }
    if (desc->hasSubSpell == 1) BattleSpellInitSvc::AddSubSpell(hero, *desc, false);
  }
}

void WithdrawFromField(BattleHero& hero) {
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
  for (const auto state :
       {HeroStateID::HideShow, HeroStateID::AllNotSelect, HeroStateID::ImmuneBeControlled, HeroStateID::ImmuneDamage}) {
    HeroStateSvc::AddState(hero, state);
  }
  BattleHeroExt::AddProp(hero, CSPropIDType::ForBitMove, 1);

  // Its grid cell and physics body stay where they are; recorded battles depend on it.
  hero.MapActor->WorldPos()->MakeZero();
  // The radius is held both by the hero and by its map actor, so both are cleared.
  hero.ModelRadius = 0;
  hero.MapActor->_radius = 0;
}

// One that has fought in an earlier room enters at its slot, a new one at the origin.
Maybe<LinePos> EmployeeEntryPos(const BattleObj& battle, const BattleEmployee& employee) {
  for (const DungeonHeroOne& carried : battle.initBattleData->DungeonInfo.DungeonHeroInfo) {
    if (carried.SerialNum != employee.SerialNum) continue;
    return BattleLinePosSvc::GetCreateLinePos(battle, BattleSide::SideA, employee.LineupPos);
  }
  return LinePos{};
}

// Must run before HeroEnterMap, so that the creature enters under its hero type and id and not
// under the monster's. The row is found by the employee's id, since the hero's own is about to
// change.
void TurnIntoHero(BattleObj& battle, BattleHero& hero, const BattleEmployee& employee) {
  const MonsterBaseDesc& desc = MonsterBaseDescMgr::Instance().Require(employee.DescId);
  BATTLE_TRACE(battle, "BattleInitSvc.InitEmployeeHero  TransDescID {0} to {1}", hero.DescId, desc.heroId);
  hero.heroType = HeroType::Hero;
  hero.DescId = desc.heroId;
  hero.EnergyType = desc.energyType;
  hero.heroInfo->Dbhero.SerialNum = employee.SerialNum;
  hero.heroInfo->LineupPos = employee.LineupPos;
}

void InitEmployee(BattleObj& battle, const BattleEmployee& employee) {
  const std::vector<int32_t>& runPropIds = battle.initBattleData->DungeonInfo.PropId;
  // The first entry serves employees whose own PropId is below 1, so the list may not be empty;
  // the check applies even to an employee that names its own row.
  if (runPropIds.empty()) {
    InitFetal(battle, "BattleInitSvc.InitEmployeeHero employee {0} no dungeon PropId", employee.DescId);
    return;
  }
  const auto pos = EmployeeEntryPos(battle, employee);
  if (!pos) {
    InitFetal(battle, "BattleInitSvc.InitEmployeeHero employee {0} invalid LineupPos {1}", employee.DescId,
              employee.LineupPos);
    return;
  }

  const auto hero = CreateMonster(battle, {.monsterId = employee.DescId,
                                           .featureId = employee.FeatureId,
                                           .propId = employee.PropId >= 1 ? employee.PropId : runPropIds.front(),
                                           .side = BattleSide::SideA,
                                           .posX = pos->PosX,
                                           .posZ = pos->PosZ,
                                           .isEmployee = true});
  if (!hero) {
    BattleLogExtension::Error(battle, "BattleInitSvc.InitNormalMonster battle {0} mainland {1} create monster {2} fail",
                              battle.BattleId(), battle.MainlandId(), employee.DescId);
    return;
  }
  TurnIntoHero(battle, *hero, employee);
  BattleControl::HeroEnterMap(battle, *hero);
}

// The team properties are given the side's list, so they wait until the whole team has been
// created.
void InitTeam(BattleObj& battle, int32_t side) {
  const bool isSideA = side == BattleSide::SideA;
  InitHeroSide(battle, isSideA ? battle.initBattleData->HerosA : battle.initBattleData->HerosB, side);
  BattleHeroSvc::HerosProfAddprop(isSideA ? battle.herosA : battle.herosB);
}

}  // namespace

void InitHero(BattleObj& battle) {
  // Employees come before both teams, so they are already created when InitTeam goes over side A's
  // list.
  InitEmployeeHero(battle);
  if (battle.isPVP()) {
    PVPInitHero(battle);
  } else {
    CommonInitHero(battle);
  }
}

void InitEmployeeHero(BattleObj& battle) {
  const BattleDungeonInfo& dungeon = battle.initBattleData->DungeonInfo;
  // The event ids go to the statistics even when the run has no employees.
  battle.battleStats->DungeonEventId = dungeon.DungeonEventId;
  battle.battleStats->ChessEventId = dungeon.ChessEventId;
  battle.battleStats->CampaignMapId = dungeon.CampaignMapId;
  for (const BattleEmployee& employee : dungeon.Employees) InitEmployee(battle, employee);
}

void CommonInitHero(BattleObj& battle) { InitTeam(battle, BattleSide::SideA); }

void PVPInitHero(BattleObj& battle) {
  // The order of creation is also the order of acting, so the seed decides it.
  const bool sideBFirst = (battle.randomSeed & 1) != 0;
  // Seed 7 is odd and puts side B first; seed 8 puts side A first.
  InitTeam(battle, sideBFirst ? BattleSide::SideB : BattleSide::SideA);
  InitTeam(battle, sideBFirst ? BattleSide::SideA : BattleSide::SideB);
}

// Race counts and arena properties are taken from the main list before anyone is created, so each
// hero gets the same figures whatever its place. Aid heroes are not counted and receive no race
// counts, but they do share the arena properties. A hero that fails does not stop the rest, as the
// results are not looked at.
void InitHeroSide(BattleObj& battle, BattleSideInfo& sideInfo, int32_t side) {
  const auto raceNumMap = InitRaceNumMap(sideInfo);
  const auto arenaProps = GetArenaAddProps(battle, sideInfo);
  // Points into a local that ends with this call, so it must not be kept by the heroes.
  const Ptr<const std::vector<IDValue32>> props = arenaProps ? &*arenaProps : nullptr;
  for (HeroInfo& info : sideInfo.List) InitHero(battle, info, side, &raceNumMap, props);
  for (HeroInfo& info : sideInfo.AssistList) InitAidHero(battle, info, side, props);
}

std::map<RaceType, int32_t> InitRaceNumMap(const BattleSideInfo& sideInfo) {
  std::map<RaceType, int32_t> raceNumMap;
  for (const HeroInfo& info : sideInfo.List) {
    const DBHero& stored = info.Dbhero;
    const auto desc = HeroDescMgr::Instance().GetConfig(stored.DescId);
    // Skipped without a log entry; FindValidHeroDesc reports the same hero when it is to be
    // created.
    if (!desc) continue;
    CalculatePlayerPropUtils::AddAllRaceNum(raceNumMap, RaceType{desc->race});
    for (const auto race : CalculatePlayerPropUtils::GetSubraceList(stored.DescId, stored.Level, stored.AwakeSubrace)) {
      CalculatePlayerPropUtils::AddAllRaceNum(raceNumMap, race);
    }
  }
  return raceNumMap;
}

std::optional<std::vector<IDValue32>> GetArenaAddProps(const BattleObj& battle, const BattleSideInfo& sideInfo) {
  const BattleInfoArena& arena = battle.initBattleData->ArenaInfo;
  // No value means that the battle is not of this arena type, and InitHeroSide then passes a null
  // pointer on.
  if (arena.Type != ArenaType::Exploration) return std::nullopt;

  std::vector<int32_t> descIds;
  for (const HeroInfo& info : sideInfo.List) descIds.push_back(info.Dbhero.DescId);
  return ArenaPart::GetAddProps(arena.SeasonNum, arena.Day, descIds);
}

Ptr<BattleHero> InitHero(BattleObj& battle, HeroInfo& heroInfo, int32_t side,
                         Ptr<const std::map<RaceType, int32_t>> raceNumMap,
                         Ptr<const std::vector<IDValue32>> arenaProps) {
  BATTLE_TRACE(battle, "BattleInitSvc.InitHero hero {0}", heroInfo.Dbhero.DescId);
  const auto desc = FindValidHeroDesc(battle, heroInfo.Dbhero.DescId);
  if (!desc) return nullptr;

  BattleHero& hero = BuildHero(battle, heroInfo, *desc, side, HeroType::Hero);
  // The hero is placed in its list before it has properties or spells, and a null return further
  // down does not take it out again. In tower defence it goes to the card list and does not enter
  // the map here.
  if (IsTowerDefence(battle)) {
    BattleTDSvc::HeroEnterCardList(battle, hero);
  } else {
    FileHero(battle, hero);
  }

  if (!BattleHeroSvc::InitHeroProp(battle, hero, raceNumMap, arenaProps)) return nullptr;
  // Added ahead of the spells and the derived values, so that these see the record's additions
  // too.
  InitHeroAddProp(battle, hero.prop, side);
  if (!BattleSpellInitSvc::InitHeroSpell(battle, hero)) return nullptr;
  DeriveFromProperties(battle, hero);
  BATTLE_TRACE(battle, "BattleInitSvc.InitHero hero {0} succ", hero.DescId);
  return &hero;
}

Ptr<BattleHero> InitAidHero(BattleObj& battle, HeroInfo& heroInfo, int32_t side,
                            Ptr<const std::vector<IDValue32>> arenaProps) {
  const auto desc = FindValidHeroDesc(battle, heroInfo.Dbhero.DescId);
  if (!desc) return nullptr;

  BattleHero& hero = BuildHero(battle, heroInfo, *desc, side, HeroType::AidHero);
  if (!IsTowerDefence(battle)) FileHero(battle, hero);
  if (!BattleHeroSvc::InitHeroProp(battle, hero, nullptr, arenaProps)) return nullptr;
  InitHeroAddProp(battle, hero.prop, side);
  DeriveFromProperties(battle, hero);

  // Empties the list so that it will hold military spells alone; InitHeroSpell is not called for
  // aid heroes.
  hero.spellList.clear();
  // Listed before the military row is looked up, so an aid hero without one is still in this list
  // although null is returned.
  battle.aidHeroList.push_back(&hero);
  const auto military = FindMilitaryDesc(battle, hero);
  if (!military) return nullptr;
  AddMilitarySpells(battle, hero);
  // Has to follow the lookup and the spells, which both use the recorded id.
  hero.DescId = military->mappingHeroID;
  BATTLE_TRACE(battle, "BattleInitSvc.InitHero hero {0} succ", hero.DescId);

  // Comes last because it clears the position and radius that the earlier steps set.
  WithdrawFromField(hero);
  return &hero;
}

void InitHeroAddProp(BattleObj& battle, HeroProp& prop, int32_t side) {
  const BattleInfoAll& record = *battle.initBattleData;
  for (const IDValue32& entry : side == BattleSide::SideA ? record.InitHerosAddPropA : record.InitHerosAddPropB) {
    // Valid ids run from 0 to SlotCount - 1. A bad one is logged as fatal and skipped, and the
    // remaining entries still apply; an id that occurs twice is added twice.
    if (entry.Id < 0 || entry.Id >= HeroProp::SlotCount) {
      InitFetal(battle, "BattleInitSvc.InitHeroAddProp side {0} invalid propId {1}", side, entry.Id);
      continue;
    }
    prop.AddValueNoCheck(CSPropIDType{entry.Id}, entry.Value, true);
  }
}

}  // namespace Brask::BattleInitSvc
