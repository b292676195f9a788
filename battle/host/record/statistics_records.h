// What a battle reports about itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/host/record/id_value.h"
#include "battle/host/record/input_records.h"
#include "core/base/checked.h"
#include "core/record/fields.h"

namespace Brask {

// Who a creature was, and how it ended.
struct FightHero {
  int64_t SerialNum = 0;
  int64_t DescID = 0;
  int64_t ObjId = 0;
  int64_t CurrHp = 0;
  int64_t MaxHp = 0;
  int32_t Level = 0;
  int32_t Star = 0;
  int32_t Side = 0;  // The initial side.
  int64_t MaxEnergy = 0;
  int64_t CurrEnergy = 0;
  int32_t LineupPos = 0;
  int32_t HeroType = 0;
  int64_t InitHpMax = 0;
  int32_t RaceIconLevel = 0;
  int32_t WeaponLevel = 0;
  int32_t ManualCastCount = 0;
  int32_t SignPos = 0;
  int32_t SuperEvolve = 0;
  int32_t SuperEvolveLevel = 0;
  int32_t SkinDescId = 0;
  int32_t WakeUpLevel = 0;
  int32_t SssPlusSign = 0;
  int32_t PotentialSkinSign = 0;
  int32_t SupportHero = 0;
  int32_t AwakeSubrace = 0;
  int32_t MilitaryUpLevel = 0;

  BRASK_FIELDS(SerialNum, DescID, ObjId, CurrHp, MaxHp, Level, Star, Side, MaxEnergy, CurrEnergy, LineupPos, HeroType,
               InitHpMax, RaceIconLevel, WeaponLevel, ManualCastCount, SignPos, SuperEvolve, SuperEvolveLevel,
               SkinDescId, WakeUpLevel, SssPlusSign, PotentialSkinSign, SupportHero, AwakeSubrace, MilitaryUpLevel)
};

// What one spell achieved.
struct FightHeroSpell {
  int32_t SpellId = 0;
  int32_t SpellLv = 0;
  int32_t CastCount = 0;
  int64_t TotalEffectTarget = 0;
  int64_t TotalDamage = 0;

  BRASK_FIELDS(SpellId, SpellLv, CastCount, TotalEffectTarget, TotalDamage)
};

// One kill.
struct KillOneInfo {
  int32_t KillEnemy = 0;  // The victim's row id.
  int32_t KillObjID = 0;
  int32_t NowFrame = 0;
  int32_t IsCommon = 0;  // 1: the victim had no creator.

  BRASK_FIELDS(KillEnemy, KillObjID, NowFrame, IsCommon)
};

// What one creature dealt and took.
struct OneFightInfo {
  FightHero Hero{};
  int64_t Shield = 0;  // Given.
  int64_t Damage = 0;
  int64_t Cure = 0;  // Given.
  int64_t Hurt = 0;  // Taken.
  std::vector<FightHeroSpell> SpellStat{};
  int64_t Power = 0;
  std::vector<KillOneInfo> KillInfo{};  // At most 8.
  int64_t MaxDamage = 0;
  int32_t Wave = 0;

  BRASK_FIELDS(Hero, Shield, Damage, Cure, Hurt, SpellStat, Power, KillInfo, MaxDamage, Wave)
};

// The damage of one damage type.
struct BattleSkillDmgTypeHurt {
  int32_t DamageType = 0;  // 0: all types.
  int64_t TotalHurt = 0;

  BRASK_FIELDS(DamageType, TotalHurt)
};

// The damage of one spell type.
struct BattleSkillHurt {
  int32_t SkillType = 0;
  std::vector<BattleSkillDmgTypeHurt> DmgTypeHurts{};
  std::vector<BattleSkillDmgTypeHurt> BackDmgTypeHurts{};  // Hits from behind.

  BRASK_FIELDS(SkillType, DmgTypeHurts, BackDmgTypeHurts)
};

// How often a spell hit HitNum targets.
struct BattleEnergySkillHitCount {
  int32_t HitNum = 0;
  int32_t HitCount = 0;

  BRASK_FIELDS(HitNum, HitCount)
};

// The hit counts of one type of energy spell.
struct BattleEnergySkillHits {
  int32_t SkillType = 0;
  std::vector<BattleEnergySkillHitCount> HitState{};

  BRASK_FIELDS(SkillType, HitState)
};

// The score of a stage.
struct BattleMainlandScore {
  int64_t TotalDamageHp = 0;
  int32_t KillMonsterNum = 0;
  int64_t MainlandScore = 0;
  int64_t MainlandAddScore = 0;  // After the battle record's multipliers.
  int32_t FinalLevelScore = 0;
  int64_t FinalLevelMaxScore = 0;

  BRASK_FIELDS(TotalDamageHp, KillMonsterNum, MainlandScore, MainlandAddScore, FinalLevelScore, FinalLevelMaxScore)
};

// The full statistics of a battle.
struct BattleStatistics {
  int32_t Result = 0;  // 1 win, 2 loss, 3 time-out.
  int32_t KillMonsterNum = 0;
  int64_t TotalDamageHp = 0;
  int64_t TotalMonsterHp = 0;
  int32_t FinishCondition = 0;
  int32_t NoWaitHeroDeath = 0;
  std::vector<Shared<OneFightInfo>> HerosInfo{};  // Shared with the creatures, which keep counting.
  int32_t LogicFightTime = 0;                     // Seconds.
  int32_t IsAutoFight = 0;
  int32_t DungeonEventId = 0;
  int32_t IsGMCommand = 0;
  int32_t TotalFrame = 0;
  int32_t ChessEventId = 0;
  std::vector<IDValue64Up> SpecialList{};  // By statistic + 100 * hero row id, at most 32.
  int32_t CampaignMapId = 0;
  int32_t DungeonTaskFailed = 0;
  int32_t DungeonHeroSide = 0;
  int32_t DungeonHeroDescId = 0;
  int32_t DungeonHeroLinepos = 0;
  int32_t DungeonSpecialHeroHp = 0;
  int32_t SuccessEggId = 0;  // The hidden bonus that was won.
  int64_t TotalCpuTime = 0;
  int64_t TotalDamageBossHp = 0;
  int64_t TotalBossHp = 0;
  int32_t RealInputCount = 0;  // Recorded or not.
  int64_t CurBossHp = 0;
  int32_t TotalStarState = 0;  // The star rating.
  int64_t KillScore = 0;
  int32_t BattleVersion = 0;        // Of the tables.
  int32_t StaticBattleVersion = 0;  // Of the logic.
  int64_t InitBossHp = 0;
  int64_t FinalBossHp = 0;
  Brask::BattleMainlandScore BattleMainlandScore{};
  int64_t TotalSummonHurt = 0;
  int32_t KnockDownCount = 0;
  int32_t TotalSummonCount = 0;
  std::vector<BattleSkillHurt> SkillHurts{};
  std::vector<BattleEnergySkillHits> EnergySkillHits{};
  std::vector<IDValue32Up> SkillMoveStatistic{};  // By kind of movement. 0: all kinds.
  int32_t RealHurtTimes = 0;
  int32_t HealCount = 0;
  int32_t TotalBossHitCount = 0;

  BRASK_FIELDS(Result, KillMonsterNum, TotalDamageHp, TotalMonsterHp, FinishCondition, NoWaitHeroDeath, HerosInfo,
               LogicFightTime, IsAutoFight, DungeonEventId, IsGMCommand, TotalFrame, ChessEventId, SpecialList,
               CampaignMapId, DungeonTaskFailed, DungeonHeroSide, DungeonHeroDescId, DungeonHeroLinepos,
               DungeonSpecialHeroHp, SuccessEggId, TotalCpuTime, TotalDamageBossHp, TotalBossHp, RealInputCount,
               CurBossHp, TotalStarState, KillScore, BattleVersion, StaticBattleVersion, InitBossHp, FinalBossHp,
               BattleMainlandScore, TotalSummonHurt, KnockDownCount, TotalSummonCount, SkillHurts, EnergySkillHits,
               SkillMoveStatistic, RealHurtTimes, HealCount, TotalBossHitCount)
};

// The summary of one hero.
struct BattleHeroBriefInfo {
  int32_t DescId = 0;
  int32_t Star = 0;
  int32_t Level = 0;
  int32_t RaceIconLevel = 0;
  int32_t IsDead = 0;
  int64_t Damage = 0;
  int64_t Cure = 0;  // Healing and shields given.
  int64_t Hurt = 0;
  int64_t Power = 0;
  int32_t SerialNum = 0;
  int32_t HeroType = 0;
  int32_t SuperEvolve = 0;
  int32_t SuperEvolveLevel = 0;
  int32_t SkinDescId = 0;
  int32_t WakeUpLevel = 0;
  int32_t SssPlusSign = 0;
  int32_t PotentialSkinSign = 0;
  int32_t SupportHero = 0;
  int32_t MilitaryUpLevel = 0;

  BRASK_FIELDS(DescId, Star, Level, RaceIconLevel, IsDead, Damage, Cure, Hurt, Power, SerialNum, HeroType, SuperEvolve,
               SuperEvolveLevel, SkinDescId, WakeUpLevel, SssPlusSign, PotentialSkinSign, SupportHero, MilitaryUpLevel)
};

// The summary of a commander.
struct BattleCommanderBriefInfo {
  int32_t DescId = 0;
  int32_t Level = 0;

  BRASK_FIELDS(DescId, Level)
};

// The summary of a side's treasures.
struct BattleTreasureBriefInfo {
  std::vector<int32_t> TreasureList{};
  std::vector<IDValue32> IdLevel{};

  BRASK_FIELDS(TreasureList, IdLevel)
};

// The summary of a side.
struct BattleRoleBriefInfo {
  int64_t Uid = 0;
  std::optional<std::string> Nick{};
  std::optional<std::string> Icon{};
  int32_t Level = 0;
  int32_t IconFrameId = 0;
  int64_t TeamPower = 0;  // At the start.
  std::vector<BattleHeroBriefInfo> HeroList{};
  BattleCommanderBriefInfo Commnander{};
  BattleTreasureBriefInfo Treasure{};
  std::optional<std::string> RealmName{};
  int32_t RealmId = 0;

  BRASK_FIELDS(Uid, Nick, Icon, Level, IconFrameId, TeamPower, HeroList, Commnander, Treasure, RealmName, RealmId)
};

// The summary of a battle.
struct BattleBriefStatistics {
  uint64_t BattleId = 0;
  int64_t BattleVersion = 0;
  int32_t MainlandId = 0;
  int32_t Result = 0;
  BattleRoleBriefInfo Attacker{};  // Side A.
  BattleRoleBriefInfo Defender{};  // Side B.
  int64_t TotalDamageHp = 0;
  int64_t TotalDamageBossHp = 0;
  int32_t TotalFrame = 0;
  Brask::BattleMainlandScore BattleMainlandScore{};

  BRASK_FIELDS(BattleId, BattleVersion, MainlandId, Result, Attacker, Defender, TotalDamageHp, TotalDamageBossHp,
               TotalFrame, BattleMainlandScore)
};

// Side A's summaries while the battle runs.
struct BattleGetStatisticsOutput {
  std::vector<BattleHeroBriefInfo> attackHeroList{};

  BRASK_FIELDS(attackHeroList)
};

// The battle ended or was skipped.
struct BattleEndOutput {
  BattleStatistics battleStats{};  // Empty when skipped.
  BattleBriefStatistics briefStatistics{};
  std::vector<CSBattleJsonInput> battleInput{};

  BRASK_FIELDS(battleStats, briefStatistics, battleInput)
};

}  // namespace Brask
