// The state that a dungeon run carries from one battle to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "core/record/fields.h"

namespace Brask {

// A hired monster that fights on side A.
struct BattleEmployee {
  int32_t SerialNum = 0;
  int32_t LineupPos = 0;
  int32_t DescId = 0;
  int32_t FeatureId = 0;
  int32_t TalentCode = 0;
  int32_t Id = 0;
  int32_t PropId = 0;  // Below 1: the dungeon's first PropId.

  BRASK_FIELDS(SerialNum, LineupPos, DescId, FeatureId, TalentCode, Id, PropId)
};

// What one of the player's heroes has left.
struct DungeonHeroOne {
  int64_t SerialNum = 0;
  int32_t Type = 0;
  int32_t Hp = 0;      // Per mille of the initial maximum.
  int32_t Energy = 0;  // Per mille of the maximum.
  int32_t MaxHpSubRate = 0;
  int32_t DescId = 0;

  BRASK_FIELDS(SerialNum, Type, Hp, Energy, MaxHpSubRate, DescId)
};

// An owned relic.
struct RelicInfo {
  int32_t RelicId = 0;
  int32_t RelicLevel = 0;
  int32_t RelicClass = 0;
  int32_t RelicWinNum = 0;
  int32_t OwnerHero = 0;  // A serial number.

  BRASK_FIELDS(RelicId, RelicLevel, RelicClass, RelicWinNum, OwnerHero)
};

// What one enemy has left.
struct DungeonEnemyOne {
  int32_t LineupPos = 0;    // Above 999 it is matched against SignPos.
  int64_t Hp = 0;           // Per mille of the initial maximum.
  int64_t Energy = 0;       // Per mille of the maximum.
  int64_t HpInHundred = 0;  // Absolute. Used when both it and Hp are not 0.

  BRASK_FIELDS(LineupPos, Hp, Energy, HpInHundred)
};

// The enemies of one dungeon event.
struct DungeonEnemyInfo {
  int32_t EventId = 0;
  std::vector<DungeonEnemyOne> Enemys{};
  int32_t RoomId = 0;
  int64_t AllHp = 0;
  int64_t AllInitHp = 0;
  int64_t LastAllHp = 0;

  BRASK_FIELDS(EventId, Enemys, RoomId, AllHp, AllInitHp, LastAllHp)
};

// The dungeon, expedition and event state of a battle.
struct BattleDungeonInfo {
  std::vector<BattleEmployee> Employees{};
  std::vector<DungeonHeroOne> DungeonHeroInfo{};
  std::vector<RelicInfo> Relics{};
  std::vector<int32_t> PropId{};  // Monster property rows. The first is the default.
  int32_t Diffculty = 0;
  int32_t DungeonEventId = 0;
  DungeonEnemyInfo EnemyInfo{};  // Applies only if its EventId is DungeonEventId.
  std::vector<RelicInfo> EnemyRelics{};
  int32_t ChessEventId = 0;
  int32_t CampaignMapId = 0;
  int32_t BattleSignCount = 0;
  int32_t BattleScriptDungeon = 0;  // If positive, replaces the stage's script.
  int32_t HeroAddSide = 0;          // This and the next two: the script's extra hero.
  int32_t HeroAddDescId = 0;
  int32_t HeroAddLinePos = 0;
  int32_t TimeLimit = 0;
  int32_t SpecialHeroHp = 0;

  BRASK_FIELDS(Employees, DungeonHeroInfo, Relics, PropId, Diffculty, DungeonEventId, EnemyInfo, EnemyRelics,
               ChessEventId, CampaignMapId, BattleSignCount, BattleScriptDungeon, HeroAddSide, HeroAddDescId,
               HeroAddLinePos, TimeLimit, SpecialHeroHp)
};

}  // namespace Brask
