// Requests for properties and power outside a battle, and their answers. An answer repeats its request's `seq`.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/host/record/hero_info.h"
#include "battle/host/record/id_value.h"
#include "battle/host/record/side_progression.h"
#include "core/record/fields.h"

namespace Brask {

// Asks for a hero's properties, power and spells.
struct CalcHeroPropInput {
  int32_t seq = 0;
  HeroInfo heroInfo{};
  std::vector<IDValue32> institute{};
  int64_t uid = 0;
  TreasurePropData treasurePropData{};
  int32_t blessLevel = 0;
  ProfessionTreeInfo professionTreeInfo{};
  int32_t side = 0;  // This and the next two are only copied into the answer.
  int32_t opType = 0;
  int64_t param = 0;
  std::vector<int32_t> honorIds{};
  int32_t honorLevel = 0;
  DBWakeUpForAllInfo wakeupAllInfo{};
  DBMilitaryUpForAllInfo militaryAllInfo{};

  BRASK_FIELDS(seq, heroInfo, institute, uid, treasurePropData, blessLevel, professionTreeInfo, side, opType, param,
               honorIds, honorLevel, wakeupAllInfo, militaryAllInfo)
};

// Answers CalcHeroPropInput.
struct CalcHeroPropOutput {
  int32_t seq = 0;
  int32_t serialNum = 0;
  int32_t descId = 0;
  int64_t power = 0;
  std::vector<IDValue64IL> heroProp{};
  std::vector<IDValue32IL> heroSpell{};     // Spell id and level.
  std::vector<IDValue64IL> baseHeroProp{};  // Without the progression systems.
  int64_t uid = 0;
  int32_t side = 0;
  int32_t opType = 0;
  int64_t param = 0;

  BRASK_FIELDS(seq, serialNum, descId, power, heroProp, heroSpell, baseHeroProp, uid, side, opType, param)
};

// Asks what some progression systems add to a hero.
struct CalcHeroPropSomeSysInput {
  int32_t seq = 0;
  HeroInfo heroInfo{};
  std::vector<IDValue32> institute{};
  int64_t uid = 0;
  TreasurePropData treasurePropData{};
  int32_t blessLevel = 0;
  int32_t system = 0;  // A mask of the systems.
  ProfessionTreeInfo professionTreeInfo{};
  std::vector<int32_t> honorIds{};
  int32_t honorLevel = 0;
  DBWakeUpForAllInfo wakeupAllInfo{};
  DBMilitaryUpForAllInfo militaryAllInfo{};

  BRASK_FIELDS(seq, heroInfo, institute, uid, treasurePropData, blessLevel, system, professionTreeInfo, honorIds,
               honorLevel, wakeupAllInfo, militaryAllInfo)
};

// Answers CalcHeroPropSomeSysInput.
struct CalcHeroPropSomeSysOutput {
  int32_t seq = 0;
  int32_t serialNum = 0;
  int32_t descId = 0;
  std::vector<IDValue64IL> heroProp{};  // The full value less the value without those systems.
  int32_t system = 0;

  BRASK_FIELDS(seq, serialNum, descId, heroProp, system)
};

// The hundred-tower buffs to include in a side's power.
struct HundredTowerInput {
  int32_t isHT = 0;  // Not 0: include them.
  std::vector<IDValue32> buff{};

  BRASK_FIELDS(isHT, buff)
};

// Asks for the power of a side.
struct CalcTeamPowerInput {
  int32_t seq = 0;
  int32_t type = 0;
  std::vector<HeroInfo> heroInfos{};
  std::vector<IDValue32> institute{};
  int64_t uid = 0;
  TreasureInfo treasureInfo{};
  CommanderInfo commanderInfo{};
  int32_t blessLevel = 0;
  HundredTowerInput hundredTower{};
  ProfessionTreeInfo professionTreeInfo{};
  std::vector<int32_t> honorIds{};
  int32_t honorLevel = 0;
  CommanderTree commanderTreeInfo{};
  DBWakeUpForAllInfo wakeupAllInfo{};
  BattleInfoArena arenaInfo{};
  std::vector<HeroInfo> astHeroInfos{};  // Aid heroes.
  DBMilitaryUpForAllInfo militaryAllInfo{};

  BRASK_FIELDS(seq, type, heroInfos, institute, uid, treasureInfo, commanderInfo, blessLevel, hundredTower,
               professionTreeInfo, honorIds, honorLevel, commanderTreeInfo, wakeupAllInfo, arenaInfo, astHeroInfos,
               militaryAllInfo)
};

// The properties of one hero of the side.
struct CalcTeamPowerHeroOne {
  int32_t serialNum = 0;
  int32_t descId = 0;
  std::vector<IDValue32> props{};

  BRASK_FIELDS(serialNum, descId, props)
};

// The hundred-tower buff of one hero.
struct HundredTowerInfo {
  int32_t heroDescId = 0;
  TypeIDValue32 buff{};

  BRASK_FIELDS(heroDescId, buff)
};

// Answers CalcTeamPowerInput.
struct CalcTeamPowerOutput {
  int32_t seq = 0;
  int32_t type = 0;
  int32_t addPropId = 0;
  int64_t power = 0;
  std::vector<CalcTeamPowerHeroOne> heroprops{};
  std::vector<HundredTowerInfo> hundredTower{};

  BRASK_FIELDS(seq, type, addPropId, power, heroprops, hundredTower)
};

// Asks what treasures and commander add to each hero of a side.
struct CalcTeamUpPropInput {
  int32_t seq = 0;
  int32_t type = 0;
  std::vector<HeroInfo> heroInfos{};
  std::vector<IDValue32> institute{};
  int64_t uid = 0;
  TreasureInfo treasureInfo{};
  CommanderInfo commanderInfo{};
  int32_t blessLevel = 0;
  ProfessionTreeInfo professionTreeInfo{};
  std::vector<int32_t> honorIds{};
  int32_t honorLevel = 0;
  CommanderTree commanderTreeInfo{};
  DBWakeUpForAllInfo wakeupAllInfo{};
  BattleInfoArena arenaInfo{};
  std::vector<HeroInfo> astHeroInfos{};  // Aid heroes.
  DBMilitaryUpForAllInfo militaryAllInfo{};

  BRASK_FIELDS(seq, type, heroInfos, institute, uid, treasureInfo, commanderInfo, blessLevel, professionTreeInfo,
               honorIds, honorLevel, commanderTreeInfo, wakeupAllInfo, arenaInfo, astHeroInfos, militaryAllInfo)
};

// One property, split by where it comes from.
struct CalPropUpPropOne {
  int32_t propId = 0;
  int64_t baseValue = 0;  // Without the side's bonuses.
  int64_t treasureUp = 0;
  int64_t commanderUp = 0;
  int64_t finalValue = 0;

  BRASK_FIELDS(propId, baseValue, treasureUp, commanderUp, finalValue)
};

// The split properties of one hero.
struct CalPropUpHeroInfo {
  int32_t heroDescId = 0;
  std::vector<CalPropUpPropOne> upPropInfo{};

  BRASK_FIELDS(heroDescId, upPropInfo)
};

// Answers CalcTeamUpPropInput.
struct CalcTeamUpPropOutput {
  int32_t seq = 0;
  int32_t type = 0;
  std::vector<CalPropUpHeroInfo> heroInfos{};

  BRASK_FIELDS(seq, type, heroInfos)
};

// Asks for the power of a piece of equipment.
struct CalcEquipPowerInput {
  int32_t seq = 0;
  DBEquipment equipment{};

  BRASK_FIELDS(seq, equipment)
};

// Answers CalcEquipPowerInput.
struct CalcEquipPowerOutput {
  int32_t seq = 0;
  int32_t power = 0;

  BRASK_FIELDS(seq, power)
};

// Asks for a hero's spells. It has no input code.
struct GetHeroSpellInput {
  HeroInfo heroInfo{};

  BRASK_FIELDS(heroInfo)
};

// Answers GetHeroSpellInput.
struct GetHeroSpellOutput {
  std::vector<IDValue32> spell{};  // Spell id and level.

  BRASK_FIELDS(spell)
};

}  // namespace Brask
