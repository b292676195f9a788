// The staged orders in which monsters cast their spells.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One stage of a sequence.
struct SpellCastSequenceDesc {
  int32_t sequenceId = 0;
  int32_t stage = 0;  // From 1.

  // The rules that switch stage, up to the first condition of 0 or less.
  std::array<int32_t, 4> changeStageCondition{};  // 1 hit points per mille, 2 battle time in ms, 3 a friend's death.
  std::array<int32_t, 4> changeConditionParam{};
  std::array<int32_t, 4> targetStage{};

  // The cycle of casts, up to the first spell id of 0 or less.
  std::array<int32_t, 20> interval{};  // The pause before the cast, in ms.
  std::array<int32_t, 20> castSpellId{};

  BRASK_ROW(SpellCastSequenceDesc, sequenceId, stage,
            Interleaved(changeStageCondition, changeConditionParam, targetStage), Interleaved(interval, castSpellId))
};

using SpellCastSequenceDescMgr =
    KeyedTable<SpellCastSequenceDesc, &SpellCastSequenceDesc::sequenceId, &SpellCastSequenceDesc::stage>;

}  // namespace Brask
