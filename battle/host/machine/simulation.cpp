// Whole battles fought on the caller's thread.

#include "battle/host/battle_obj_ext.h"
#include "battle/host/machine/ai_machine.h"
#include "battle/host/machine/host_client.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/runner/error_origin.h"
#include "battle/host/runner/script_battle.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/request/simulator.h"
#include "core/log/trace_log.h"

namespace Brask {
namespace {

// Outputs are off while it lives, and the position events that come regardless are dropped.
class Silence {
 public:
  // The switch is static, so it silences every runner in the process and not just this one.
  explicit Silence(AIScriptBattle& runner) : runner_(runner) { AIScriptBattle::needJsonOutput = false; }
  ~Silence() {
    // The runner must still be alive here, so a Silence has to be declared after whatever keeps
    // it.
    runner_._viewEvents.clear();
    AIScriptBattle::needJsonOutput = true;
  }
  Silence(const Silence&) = delete;
  Silence& operator=(const Silence&) = delete;

 private:
  AIScriptBattle& runner_;
};

// False when the battle was not set up.
bool BuildAndStart(AIScriptBattle& runner, const BattleInfoAll& info) {
  // An exception from any step ends the set-up and counts as not started, but may leave a partly
  // built battle in the runner.
  try {
    runner.StartNewGameIL();
    runner.InitBattleObj(info);
    runner.OnStartBattle();
    runner.SetAutoFight(true);
    return runner._startBattle;
  } catch (const std::exception& error) {
    TraceLog::Error("AIMachine.SimulateBattle exception {0} {1}", error.what(), OriginOf(error));
    return false;
  }
}

void RunFrame(AIScriptBattle& runner) {
  // Nobody is there to resume a simulated battle, so a pause would last until the time limit.
  runner._pauseBattle = false;
  try {
    int32_t count = 0;
    runner.UpdateOneFrame(count);
  } catch (const std::exception& error) {
    // A failed frame is logged and the loop goes on. A battle that fails in every frame is ended
    // by the limit.
    TraceLog::Error("{0}", error.what());
  }
  // Emptied after each frame, or the events would pile up over the whole battle.
  runner._viewEvents.clear();
}

}  // namespace

// The wall-clock time that a simulation may take, and has taken.
struct AIMachine::SimulationLimit {
  // Strictly greater: with maxMs 60000, a battle at 60000 ms gets another frame and one at 60001
  // ms stops.
  bool Exceeded() const { return elapsedMs > maxMs; }

  int64_t maxMs = 0;
  int64_t elapsedMs = 0;
};

// The limit is 10,000 seconds, close to 2 hours 47 minutes. It is passed by reference so that the
// time taken can be reported afterwards.
bool AIMachine::SimulateBattle(const BattleInfoAll& info, BattleStatistics& stats) {
  SimulationLimit limit{.maxMs = 10'000'000};
  const bool won = Simulate(info, stats, limit);
  if (limit.Exceeded()) {
    client_->ConsoleError(
        Format("simulate battle stuck,timeout break: now seconds:{0}, limit time:{1}", limit.elapsedMs, limit.maxMs));
  }
  TraceLog::Trace("stopwatch.ElapsedMilliseconds = {0}", limit.elapsedMs);
  return won;
}

// Builds the battle from the request and allows it one minute.
bool AIMachine::SimulateBattle(CsBattleSimulatorReq& request, BattleStatistics& stats) {
  SimulationLimit limit{.maxMs = 60'000};
  const bool won = Simulate(BattleSimulatorSvc::GetBattleInfoBySimulatorReq(request), stats, limit);
  if (limit.Exceeded()) TraceLog::Trace("simulate battle stuck,timeout break");
  return won;
}

bool AIMachine::Simulate(const BattleInfoAll& info, BattleStatistics& stats, SimulationLimit& limit) {
  // Cleared first, so the early returns leave empty statistics and not those of an earlier battle.
  stats = {};
  const auto lock = LockRunner();
  const auto runner = BuiltInRunner();
  if (!runner) {
    TraceLog::Error("AIMachine.SimulateBattle needs a built-in runner that is set up");
    return false;
  }

  CleanAllAIViewEvent();
  // Declared after the lock and the runner, so it is destroyed before them and outputs come back
  // on while the lock is still held.
  const Silence silence(*runner);
  const bool started = BuildAndStart(*runner, info);
  // Without a battle there are no statistics to copy. A battle that exists but did not start skips
  // the loop and still has its statistics copied.
  if (!runner->_battle) return false;

  Stopwatch watch;
  watch.Start();
  while (started && !BattleObjExt::IsBattleFinished(*runner->_battle) && !limit.Exceeded()) {
    RunFrame(*runner);
    // Measured only between frames, so one long frame can overshoot the limit.
    limit.elapsedMs = watch.ElapsedMilliseconds();
  }
  stats = *runner->_battle->battleStats;
  return runner->_battle->finishType == BattleResultType::Success;
}

}  // namespace Brask
