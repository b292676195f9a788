// Runs whole battles on the calling thread, in the place of a client or a server. It adds no rule of its own.
#pragma once

#include <filesystem>
#include <functional>

#include "battle/host/record/io_type.h"
#include "battle/host/record/replay_records.h"
#include "battle/host/runner/script_battle.h"
#include "core/record/serialize.h"

namespace Brask {

class BattleDriver;

// Ten minutes.
inline constexpr int32_t kDefaultMaxFrames = 18'000;

// How a battle is played.
struct PlayOptions {
  bool automatic = true;  // Whether side A casts its manual spells by itself.
  int32_t maxFrames = kDefaultMaxFrames;
  // Receives every output event, in the form that `SerializeObj` is switched to. Without it, outputs are off.
  std::function<void(const AVE_JsonIO& event)> onEvent{};
  // Called before each frame; it may `Send` inputs.
  std::function<void(BattleDriver& driver)> player{};
};

// What a battle came to. One that was stopped has the result 0, and its length in `replay.BriefStats.TotalFrame`.
struct BattleOutcome {
  BattleStatistics stats;
  CSBattleReplay replay;  // The untouched record, the inputs and the brief statistics.
};

// One at a time in a process, since the tables and the battle's switches are process-wide.
class BattleDriver {
 public:
  // Loads the tables of `SvrDesc/` and the grids of `MapGridFile/`, and leaves only error lines in the log, with its
  // files off. Throws DataError for a table that is missing or faulty.
  explicit BattleDriver(const std::filesystem::path& dataFolder);

  // Both throw DataError when the battle cannot be set up, and pass on any error that a rule raises.
  BattleOutcome Play(const BattleInfoAll& record, const PlayOptions& options = {});
  // As a server checks a battle: without outputs, and with the recorded inputs alone.
  BattleOutcome Rerun(const CSBattleReplay& replay, int32_t maxFrames = kDefaultMaxFrames);

  // Handles and records a player's input at once.
  template <RecordStruct Input>
  void Send(BattleIOType type, const Input& input) {
    Dispatch(type, SerializeObj::Serialize(input));
  }
  // As a script hands an input over: any code, and a payload that may not decode, which raises.
  void Dispatch(BattleIOType type, const Payload& input);

  // The running battle, or the last one.
  BattleObj& battle() const { return *runner_._battle; }
  bool IsPaused() const { return runner_._pauseBattle; }

 private:
  void Start(const BattleInfoAll& record);
  void EndPause();
  void DeliverEvents(const PlayOptions& options);
  BattleOutcome Conclude(const BattleInfoAll& record, std::vector<CSBattleJsonInput> inputs);

  AIScriptBattle runner_;
};

}  // namespace Brask
