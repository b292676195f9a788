// The record that a battle is built from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/host/record/dungeon_info.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/record/id_value.h"
#include "battle/host/record/side_progression.h"
#include "core/record/fields.h"
#include "core/record/named_enum.h"

namespace Brask {

// Whether side B comes from the stage's tables (Mainland) or from another player (Arena).
BRASK_ENUM(CSBattleType, None = 0, Mainland = 1, Arena = 2);

// A player's account.
struct DBRoleBase {
  int64_t Uid = 0;
  std::optional<std::string> Nick{};
  int32_t Gender = 0;
  std::optional<std::string> Icon{};
  int32_t Exp = 0;
  int32_t Level = 0;
  int32_t VipLevel = 0;
  int64_t Chip = 0;
  int64_t Diamond = 0;
  int64_t LastLoginTime = 0;
  int64_t CreateTime = 0;
  int64_t OnlineTime = 0;
  int32_t VipExp = 0;
  std::optional<std::string> Lang{};
  int32_t HeroExpPool = 0;
  int32_t RoleCreateComplete = 0;
  int64_t Power = 0;
  int64_t UnionId = 0;
  int32_t ShowRealmId = 0;

  BRASK_FIELDS(Uid, Nick, Gender, Icon, Exp, Level, VipLevel, Chip, Diamond, LastLoginTime, CreateTime, OnlineTime,
               VipExp, Lang, HeroExpPool, RoleCreateComplete, Power, UnionId, ShowRealmId)
};

// The player behind a side.
struct BattleRoleInfo {
  DBRoleBase RoleBase{};
  uint32_t GameServerId = 0;
  int32_t IconFrameId = 0;
  int32_t RealmId = 0;

  BRASK_FIELDS(RoleBase, GameServerId, IconFrameId, RealmId)
};

// The heroes of a side.
struct BattleSideInfo {
  std::vector<HeroInfo> List{};  // In line-up order.
  int32_t LineupPosMode = 0;
  std::vector<HeroInfo> AssistList{};  // Aid heroes.

  BRASK_FIELDS(List, LineupPosMode, AssistList)
};

// The state of a guild hunt.
struct BattleHuntInfo {
  int32_t LoopIndex = 0;  // Selects the boss of the rotation.
  int32_t RoundId = 0;
  int64_t MaxBossDamage = 0;  // The best damage so far.

  BRASK_FIELDS(LoopIndex, RoundId, MaxBossDamage)
};

// Everything that decides a battle, apart from tables and inputs. Set-up changes it, so each battle needs its own copy.
struct BattleInfoAll {
  CSBattleType Type = CSBattleType::None;
  uint64_t BattleId = 0;
  int32_t MainlandId = 0;  // The stage row.
  int32_t MainlandLevel = 0;
  BattleRoleInfo RoleA{};
  BattleRoleInfo RoleB{};
  BattleSideInfo HerosA{};
  BattleSideInfo HerosB{};  // Used only in an Arena battle.
  BattleDungeonInfo DungeonInfo{};
  int32_t IsGMCommand = 0;
  int32_t RandomSeed = 0;
  int32_t LayerId = 0;
  int32_t FirstDescID = 0;               // The first hero that a new player chose.
  std::vector<IDValue32> DampingInfo{};  // Property damping of side B's monsters.
  std::vector<int32_t> BuffIdsA{};       // Start buffs. BuffIdsLayerA has their layers.
  std::vector<int32_t> BuffIdsB{};
  int32_t IsTest = 0;
  int32_t PaintedEggId = 0;  // The hidden bonus on offer.
  TreasureInfo TreasureInfoA{};
  TreasureInfo TreasureInfoB{};
  int64_t BattleVersion = 0;
  int32_t UidIsGm = 0;
  CommanderInfo CommanderInfoA{};
  CommanderInfo CommanderInfoB{};
  int32_t MainlandScene = 0;  // From 1. 0 or less: the stage has one scene.
  int64_t EnterTime = 0;
  int32_t BossUseRewardTimes = 0;
  int32_t ProvingGroundBlessLevel = 0;
  int32_t MainlandProgress = 0;  // Selects the rows of an idle battle.
  int32_t CanSkipBattle = 0;
  int32_t AbTestFlag = 0;
  std::vector<int32_t> BuffLayer{};  // Layers of the stage's boss buffs, by position.
  int64_t CurBossHP = 0;             // If positive, the expedition boss starts with it.
  ProfessionTreeInfo ProfessionTreeInfoA{};
  ProfessionTreeInfo ProfessionTreeInfoB{};
  BattleHuntInfo HuntInfo{};
  int32_t BreakpointTime = 0;  // Logic frames between breakpoint outputs.
  int32_t AbTestMainlandSpawn = 0;
  int32_t AbTestLinePosId = 0;
  int32_t AbTestInitEngine = 0;
  int32_t AbTestBuffAddSign = 0;  // Above 0: AbTestBuffAdds are side A's stage buffs.
  std::vector<int32_t> AbTestBuffAdds{};
  BattleHonorInfo HonorInfoA{};
  BattleHonorInfo HonorInfoB{};
  int32_t AbTestMainlandAlwaysWin = 0;         // 1 forces a win, -1 cancels the stage's flag.
  TypeIDValue32 AbTestMainlandWinCondition{};  // Type 0 keeps the stage's, -1 removes it.
  std::vector<IDValue32> InitHerosAddPropA{};
  std::vector<IDValue32> InitHerosAddPropB{};
  int32_t OftenScoreAdd = 0;  // Score multiplier, percent.
  std::vector<IDValue32> InitHerosAddSpellA{};
  std::vector<IDValue32> InitHerosAddSpellB{};
  int32_t MonsterDynLevel = 0;
  std::vector<int32_t> BuffIdsLayerA{};
  std::vector<int32_t> BuffIdsLayerB{};
  CommanderTree CommanderTreeInfoA{};
  CommanderTree CommanderTreeInfoB{};
  std::vector<IDValue32> UseItems{};
  DBWakeUpForAllInfo WakeupAllA{};
  DBWakeUpForAllInfo WakeupAllB{};
  int32_t CrisisContractScoreAdd = 0;  // A second multiplier, percent.
  BattleInfoArena ArenaInfo{};
  DBMilitaryUpForAllInfo MilitaryAllA{};
  DBMilitaryUpForAllInfo MilitaryAllB{};

  BRASK_FIELDS(Type, BattleId, MainlandId, MainlandLevel, RoleA, RoleB, HerosA, HerosB, DungeonInfo, IsGMCommand,
               RandomSeed, LayerId, FirstDescID, DampingInfo, BuffIdsA, BuffIdsB, IsTest, PaintedEggId, TreasureInfoA,
               TreasureInfoB, BattleVersion, UidIsGm, CommanderInfoA, CommanderInfoB, MainlandScene, EnterTime,
               BossUseRewardTimes, ProvingGroundBlessLevel, MainlandProgress, CanSkipBattle, AbTestFlag, BuffLayer,
               CurBossHP, ProfessionTreeInfoA, ProfessionTreeInfoB, HuntInfo, BreakpointTime, AbTestMainlandSpawn,
               AbTestLinePosId, AbTestInitEngine, AbTestBuffAddSign, AbTestBuffAdds, HonorInfoA, HonorInfoB,
               AbTestMainlandAlwaysWin, AbTestMainlandWinCondition, InitHerosAddPropA, InitHerosAddPropB, OftenScoreAdd,
               InitHerosAddSpellA, InitHerosAddSpellB, MonsterDynLevel, BuffIdsLayerA, BuffIdsLayerB,
               CommanderTreeInfoA, CommanderTreeInfoB, UseItems, WakeupAllA, WakeupAllB, CrisisContractScoreAdd,
               ArenaInfo, MilitaryAllA, MilitaryAllB)
};

}  // namespace Brask
