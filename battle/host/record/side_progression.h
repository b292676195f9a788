// What a player has built up for a whole side: treasures, commander, trees, honours and side-wide skills.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/host/record/id_value.h"
#include "core/record/fields.h"
#include "core/record/named_enum.h"

namespace Brask {

// One owned treasure.
struct DBTreasureSlot {
  int32_t Id = 0;
  int32_t Star = 0;
  int32_t Level = 0;
  int32_t SkillLevel = 0;
  int32_t EvolutionLv = 0;
  std::vector<int32_t> GemId{};  // 0: an empty socket.

  BRASK_FIELDS(Id, Star, Level, SkillLevel, EvolutionLv, GemId)
};

// The account-wide effects of treasures.
struct TreasurePropData {
  std::vector<IDValue32> PropList{};  // Added to every hero of the side.
  std::vector<DBTreasureSlot> TreasureEvolution{};

  BRASK_FIELDS(PropList, TreasureEvolution)
};

// The treasures taken into battle.
struct TreasureLineUpData {
  std::vector<DBTreasureSlot> TreasureList{};

  BRASK_FIELDS(TreasureList)
};

// What a side gains in one property, and what its enemy loses.
struct TreasureGemPropAtEndOne {
  int32_t PropId = 0;
  IDValue32 AddForSelf{};
  IDValue32 DecForEnemy{};
  IDValue32 AddForSelfSummon{};
  IDValue32 DecForEnemySummon{};

  BRASK_FIELDS(PropId, AddForSelf, DecForEnemy, AddForSelfSummon, DecForEnemySummon)
};

// A side's gem and military bonuses.
struct TreasureGemPropAtEndInfo {
  std::vector<TreasureGemPropAtEndOne> SpecialBuff{};
  std::vector<int32_t> BuffIds{};  // Granted to every hero as spells.

  BRASK_FIELDS(SpecialBuff, BuffIds)
};

// All of a side's treasures.
struct TreasureInfo {
  TreasurePropData PropData{};
  TreasureLineUpData LineupTreasure{};
  TreasureGemPropAtEndInfo GemPropAtEnd{};  // Rebuilt at set-up.

  BRASK_FIELDS(PropData, LineupTreasure, GemPropAtEnd)
};

// A stored commander.
struct DBCommander {
  int32_t SerialNum = 0;
  int32_t DescId = 0;
  int32_t Level = 0;
  int32_t Exp = 0;
  std::vector<int32_t> Slots{};  // Hero cards, 16 once initialised. 0: empty.
  int32_t IsLock = 0;
  int32_t StarLv = 0;
  int32_t RefineTimes = 0;
  std::vector<int32_t> RefineSlots{};

  BRASK_FIELDS(SerialNum, DescId, Level, Exp, Slots, IsLock, StarLv, RefineTimes, RefineSlots)
};

// A side's commander.
struct CommanderInfo {
  DBCommander Commander{};

  BRASK_FIELDS(Commander)
};

// An unlocked node of a commander's talent tree.
struct CommanderTreeNode {
  int32_t NodeId = 0;
  int32_t Level = 0;

  BRASK_FIELDS(NodeId, Level)
};

// A commander's talent tree.
struct CommanderTree {
  int32_t CommanderId = 0;
  int32_t Active = 0;
  std::vector<CommanderTreeNode> NodeList{};

  BRASK_FIELDS(CommanderId, Active, NodeList)
};

// An unlocked node of the guild profession tree.
struct ProfessionTreeNode {
  int32_t NodeId = 0;
  int32_t Level = 0;

  BRASK_FIELDS(NodeId, Level)
};

// A player's guild profession tree.
struct ProfessionTreeInfo {
  std::vector<ProfessionTreeNode> ProfessionTreeList{};

  BRASK_FIELDS(ProfessionTreeList)
};

// A player's honour wall.
struct BattleHonorInfo {
  std::vector<int32_t> HonorWallIds{};
  int32_t HonorWallLevel = 0;

  BRASK_FIELDS(HonorWallIds, HonorWallLevel)
};

// The potentials of one hero that work for its whole side.
struct DBWakeUpForAllOne {
  int32_t SerialNum = 0;
  int32_t DescId = 0;
  int32_t IsActive = 0;           // 1: replacement effects apply where the row allows.
  std::vector<int32_t> Wakeup{};  // Row keys: level + 100 * potential id.

  BRASK_FIELDS(SerialNum, DescId, IsActive, Wakeup)
};

// A side's shared wake-up potentials.
struct DBWakeUpForAllInfo {
  std::vector<DBWakeUpForAllOne> WakeupForAll{};

  BRASK_FIELDS(WakeupForAll)
};

// The rank skills of one hero that work for its whole side.
struct DBMilitaryUpForAllOne {
  int32_t SerialNum = 0;
  int32_t DescId = 0;
  int32_t IsActive = 0;
  std::vector<int32_t> Military{};   // Row keys: level + 100 * skill id.
  std::vector<int32_t> AstorHero{};  // Rebuilt at set-up: 1 in the line-up, 2 assisting, always 3.

  BRASK_FIELDS(SerialNum, DescId, IsActive, Military, AstorHero)
};

// A side's shared rank skills.
struct DBMilitaryUpForAllInfo {
  std::vector<DBMilitaryUpForAllOne> MilitaryForAll{};

  BRASK_FIELDS(MilitaryForAll)
};

// The kind of an arena.
BRASK_ENUM(ArenaType, None = 0, Common = 1, Star = 2, Peak = 3, Infernal = 4, Exploration = 5, Max = 6,
           GMFixPeak = 1003);

// The arena that a battle is fought in. Season and day select the heroes' arena bonus.
struct BattleInfoArena {
  int32_t SeasonNum = 0;
  int32_t Day = 0;
  ArenaType Type = ArenaType::None;

  BRASK_FIELDS(SeasonNum, Day, Type)
};

}  // namespace Brask
