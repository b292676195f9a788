// Outputs about the course of a battle: set-up, stages, waves, automatic fighting and time freezes.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/host/record/id_value.h"
#include "core/record/fields.h"

namespace Brask {

// The battle logic has loaded its tables and grids.
struct ILRuntimeInitFinishOutput {
  int32_t useTimeMs = 0;

  BRASK_FIELDS(useTimeMs)
};

// A battle is set up.
struct BattleInitOutput {
  uint64_t battleId = 0;

  BRASK_FIELDS(battleId)
};

// The heroes of the player's side.
struct GetPlayerBattleHerosOutput {
  std::vector<int32_t> heros{};  // Hero row ids.

  BRASK_FIELDS(heros)
};

// The battle-wide signs changed.
struct GlobalSignOutput {
  std::vector<IDValue32> signs{};  // Sign id and count.

  BRASK_FIELDS(signs)
};

// Delayed entries were brought forward.
struct SubDelayEnterTimeOutput {
  int32_t subTime = 0;

  BRASK_FIELDS(subTime)
};

// A stage of the battle ended.
struct BattleStageEndOutput {
  int32_t nowStage = 0;
  int32_t maxStage = 0;

  BRASK_FIELDS(nowStage, maxStage)
};

// A stage of the battle is set up.
struct StageInitFinishOutput {
  int32_t nowStage = 0;
  int32_t maxStage = 0;

  BRASK_FIELDS(nowStage, maxStage)
};

// The scene moved to another stage.
struct SceneStageChangeOutput {
  int32_t stage = 0;

  BRASK_FIELDS(stage)
};

// A tip for the player.
struct BattleTipNotifyOutput {
  int32_t type = 0;

  BRASK_FIELDS(type)
};

// The creatures that the player controls by hand.
struct CommonManualHeroOutput {
  std::vector<uint32_t> objIdList{};

  BRASK_FIELDS(objIdList)
};

// The creatures that fight automatically.
struct SetAutoFightOutput {
  bool bAuto = false;  // There is at least one.
  std::vector<uint32_t> autoHeroList{};

  BRASK_FIELDS(bAuto, autoHeroList)
};

// Creatures frozen by a super spell move again.
struct SuperSpellFreezeOtherResumeOutput {
  int32_t dummy = 0;

  BRASK_FIELDS(dummy)
};

// A super spell freezes time.
struct SuperSpellTimeFreezeOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;

  BRASK_FIELDS(heroObjId, spellId)
};

// Time runs again.
struct SuperSpellTimeResumeOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;  // Always 0.

  BRASK_FIELDS(heroObjId, spellId)
};

// A tower-defence wave starts.
struct TDWaveStartOutput {
  int32_t waveIndex = 0;  // From 1.

  BRASK_FIELDS(waveIndex)
};

// A tower-defence wave ends.
struct TDWaveEndOutput {
  int32_t waveIndex = 0;  // From 1.
  int32_t waitTime = 0;   // Until the next wave.
  std::vector<int32_t> rewardList{};

  BRASK_FIELDS(waveIndex, waitTime, rewardList)
};

// A hero that can be sent onto a tower-defence map.
struct TDHeroCardOne {
  uint32_t objId = 0;
  int32_t descId = 0;
  int64_t hp = 0;
  int64_t hpMax = 0;
  int32_t cost = 0;

  BRASK_FIELDS(objId, descId, hp, hpMax, cost)
};

// All tower-defence hero cards.
struct TDHeroCardInfo {
  std::vector<TDHeroCardOne> cardList{};

  BRASK_FIELDS(cardList)
};

}  // namespace Brask
