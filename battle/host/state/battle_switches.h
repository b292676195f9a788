// The process-wide switches of the battle logic.
#pragma once

#include <atomic>
#include <cstdint>

#include "battle/fwd.h"

namespace Brask {

// The runner inherits these, so `AIScriptBattle::needJsonOutput` names the same switch. They are atomic because the
// host's callers set them from the main thread.
struct BattleSwitches {
  static inline std::atomic<int32_t> _logLevel = 0;  // One of BattleConst's levels; 0 admits every line.
  static inline std::atomic<bool> needJsonOutput = true;
  static inline std::atomic<bool> printViewLog = false;        // Outputs are traced as well.
  static inline std::atomic<bool> printSelectTestLog = false;  // Logging stays on during a target test.
  static inline std::atomic<int64_t> totalCpuTime = 0;         // Of the current battle's frames, in 100 ns.

  // The current battle, for the command console. Logic thread only; a battle clears it as it is destroyed.
  static inline Ptr<BattleObj> _battleForClientModeOnly;
};

void ResetBattleSwitches();

// Whether output records are to be built and sent. No rule may depend on it.
inline bool OutputsOn() { return BattleSwitches::needJsonOutput.load(std::memory_order_relaxed); }

}  // namespace Brask
