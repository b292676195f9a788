// Whole finished battles: a replay, the request that finishes a stage, and a battle that the server refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/host/record/battle_info.h"
#include "battle/host/record/id_value.h"
#include "battle/host/record/input_records.h"
#include "battle/host/record/replay_inputs.h"
#include "battle/host/record/side_progression.h"
#include "battle/host/record/statistics_records.h"
#include "core/record/fields.h"
#include "core/record/named_enum.h"

namespace Brask {

// A battle and the inputs to play it again.
struct CSBattleReplay {
  int64_t RecordTime = 0;
  int64_t BattleVersion = 0;
  Brask::BattleInfoAll BattleInfoAll{};
  BattleBriefStatistics BriefStats{};
  std::vector<CSBattleJsonInput> BattleInput{};
  std::optional<std::string> RealmName{};
  int32_t ReadLocalFullInput = 0;  // 1: take the inputs from a local CSCheckFailBattleInfo.

  BRASK_FIELDS(RecordTime, BattleVersion, BattleInfoAll, BriefStats, BattleInput, RealmName, ReadLocalFullInput)
};

// Whether a stage was started automatically.
BRASK_ENUM(AutoChallengeType, MainlandAutochallengeNone = 0, MainlandAutochallengeAuto = 1,
           MainlandAutochallengeWatch = 2);

// Reports a finished stage to the server.
struct CSMainlandFinishReq {
  int32_t MainlandID = 0;
  uint64_t BattleID = 0;
  int32_t RandomSeed = 0;
  BattleStatistics BattleStats{};
  std::vector<CSBattleJsonInput> BattleInput{};
  int32_t BattleCheckRet = 0;
  int32_t IsSkip = 0;
  int32_t PlatformType = 0;
  int64_t AppVersion = 0;
  BattleBriefStatistics BriefStats{};
  int32_t NeedResetIL = 0;
  int32_t MainlandScene = 0;
  AutoChallengeType AutoChallenge = AutoChallengeType::MainlandAutochallengeNone;
  int64_t EnterTime = 0;
  int32_t BossUseRewardTimes = 0;
  std::vector<TypeIDValue32> HeroA{};
  int32_t CommanderId = 0;
  std::vector<int32_t> TreasureList{};
  BattleInfoAll BattleInfo{};
  int32_t TotalCharge = 0;
  int32_t PassMainlineId = 0;
  int64_t CreateRoleTime = 0;
  int32_t BossId = 0;
  std::vector<IDValue32> UseItems{};
  CommanderTree CommanderTreeInfo{};
  std::vector<int32_t> BuffList{};
  std::vector<TypeIDValue32> AssistHeroListA{};

  BRASK_FIELDS(MainlandID, BattleID, RandomSeed, BattleStats, BattleInput, BattleCheckRet, IsSkip, PlatformType,
               AppVersion, BriefStats, NeedResetIL, MainlandScene, AutoChallenge, EnterTime, BossUseRewardTimes, HeroA,
               CommanderId, TreasureList, BattleInfo, TotalCharge, PassMainlineId, CreateRoleTime, BossId, UseItems,
               CommanderTreeInfo, BuffList, AssistHeroListA)
};

// A battle whose result the server refused, with its full inputs.
struct CSCheckFailBattleInfo {
  uint64_t BattleId = 0;
  CSMainlandFinishReq FinishReq{};
  std::vector<CSBattleFullOpInfo> FullInput{};

  BRASK_FIELDS(BattleId, FinishReq, FullInput)
};

}  // namespace Brask
