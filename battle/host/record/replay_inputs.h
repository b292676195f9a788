// Recorded inputs on their way out of a battle and back into one.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/host/record/input_records.h"
#include "core/record/fields.h"

namespace Brask {

// The inputs of a replay in progress.
struct BattleReplayInfo {
  std::vector<CSBattleJsonInput> inputs{};
  int32_t inputBegin = 0;  // The next input to apply.

  BRASK_FIELDS(inputs, inputBegin)
};

// The inputs so far, sent at intervals so that a broken-off battle can be resumed.
struct BattleBreakpointOutput {
  int32_t currentFrame = 0;
  std::vector<CSBattleJsonInput> battleInput{};
  uint64_t battleId = 0;
  int32_t mainlandID = 0;

  BRASK_FIELDS(currentFrame, battleInput, battleId, mainlandID)
};

// One page of the full input list.
struct GetBattleFullOpOutput {
  uint64_t battleId = 0;
  int64_t uid = 0;
  int32_t index = 0;                             // From 1.
  int32_t totalCount = 0;                        // In all pages.
  std::vector<CSBattleJsonInput> battleInput{};  // At most 1024.

  BRASK_FIELDS(battleId, uid, index, totalCount, battleInput)
};

// One page of the full input list, as the server keeps it.
struct CSBattleFullOpInfo {
  uint64_t BattleId = 0;
  int64_t Uid = 0;
  int32_t Index = 0;
  int32_t TotalCount = 0;
  std::vector<CSBattleJsonInput> BattleInput{};

  BRASK_FIELDS(BattleId, Uid, Index, TotalCount, BattleInput)
};

}  // namespace Brask
