// Short descriptions of a battle, from which a full BattleInfoAll is made.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/host/record/hero_info.h"
#include "battle/host/record/id_value.h"
#include "battle/host/record/side_progression.h"
#include "core/record/fields.h"

namespace Brask {

// A simulated player's side-wide progression.
struct SimulatorPlayerInfo {
  int32_t CommmanderId = 0;
  int32_t CommmanderLevel = 0;
  std::vector<DBTreasureSlot> TreasureList{};
  int32_t ProfessionTreeLevel = 0;  // Given to every node.
  std::vector<int32_t> HonorWallIds{};
  int32_t HonorWallLevel = 0;
  int32_t CommanderProfessionTreeLevel = 0;  // Given to every node.

  BRASK_FIELDS(CommmanderId, CommmanderLevel, TreasureList, ProfessionTreeLevel, HonorWallIds, HonorWallLevel,
               CommanderProfessionTreeLevel)
};

// A hero described by its levels alone.
struct BattleSimulatorHero {
  int32_t SerialNum = 0;
  int32_t DescID = 0;
  int32_t Star = 0;
  int32_t Level = 0;
  int32_t ExclusiveLevel = 0;  // If positive, the exclusive weapon is worn.
  int32_t StarTalentStage = 0;
  std::vector<DBEquipment> EquipmentList{};
  int32_t SuperEvolve = 0;
  int32_t SuperEvolveLevel = 0;
  int32_t AwakenLevel = 0;
  int32_t SwitchEngineType = 0;
  int32_t MilitaryLevel = 0;
  int32_t HeroType = 0;

  BRASK_FIELDS(SerialNum, DescID, Star, Level, ExclusiveLevel, StarTalentStage, EquipmentList, SuperEvolve,
               SuperEvolveLevel, AwakenLevel, SwitchEngineType, MilitaryLevel, HeroType)
};

// The two line-ups, as slot and serial number.
struct BattleSimulatorOne {
  std::vector<IDValue32> HeroLineupA{};
  std::vector<IDValue32> HeroLineupB{};

  BRASK_FIELDS(HeroLineupA, HeroLineupB)
};

// Asks for a simulated battle.
struct CsBattleSimulatorReq {
  std::vector<BattleSimulatorHero> Heros{};  // Of both sides.
  BattleSimulatorOne SimulatorInfo{};
  std::vector<int32_t> BuffIdsA{};
  std::vector<int32_t> BuffIdsB{};
  int32_t IsPVE = 0;       // 1: against the stage's monsters.
  int32_t MainlandId = 0;  // 0 between players: stage 500.
  SimulatorPlayerInfo PlayerInfoA{};
  SimulatorPlayerInfo PlayerInfoB{};
  int32_t MainlandScene = 0;

  BRASK_FIELDS(Heros, SimulatorInfo, BuffIdsA, BuffIdsB, IsPVE, MainlandId, PlayerInfoA, PlayerInfoB, MainlandScene)
};

// One hero of an idle battle.
struct HangupBattleHeroOne {
  int32_t SerialNum = 0;
  int32_t DescId = 0;
  int32_t Level = 0;
  int32_t Star = 0;
  int32_t LinePos = 0;
  int32_t SkinDescId = 0;
  int32_t potentialSkinSign = 0;
  int32_t supportHero = 0;

  BRASK_FIELDS(SerialNum, DescId, Level, Star, LinePos, SkinDescId, potentialSkinSign, supportHero)
};

// Asks for an idle battle.
struct HangupBattleInfo {
  int32_t mainlandId = 0;
  int32_t mainlandProgress = 0;
  std::vector<HangupBattleHeroOne> lineHeroList{};

  BRASK_FIELDS(mainlandId, mainlandProgress, lineHeroList)
};

}  // namespace Brask
