/*
 * Loads the process-wide tables once, then runs battles frame by frame on one runner. Play starts
 * a battle, answers its pauses, lets a player act, updates and hands on events until the battle
 * ends or the limit is reached. Rerun starts the same way but feeds in recorded inputs. Both end
 * in Conclude, whose replay can be given to Rerun again. Start replaces the runner's battle, so
 * references into the former one must not be kept.
 */
#include "apps/driver/battle_driver.h"

#include "apps/files/files.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/machine/host_client.h"
#include "battle/host/script/script_mgr.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/input/dispatch.h"
#include "battle/io/input/replay.h"
#include "battle/io/special_statistics.h"
#include "config/game_config_mgr.h"
#include "core/base/error.h"
#include "core/log/trace_log.h"
#include "core/time/app_time.h"

namespace Brask {
namespace {

using BattleObjExt::IsBattleFinished;

// Sets the outputs' switch while it lives.
class OutputSwitch {
 public:
  // The exchange keeps the former value for the destructor, which puts it back even when a battle
  // throws.
  explicit OutputSwitch(bool on) : before_(AIScriptBattle::needJsonOutput.exchange(on)) {}
  ~OutputSwitch() { AIScriptBattle::needJsonOutput = before_; }
  OutputSwitch(const OutputSwitch&) = delete;
  OutputSwitch& operator=(const OutputSwitch&) = delete;

 private:
  bool before_;
};

void LogErrorsOnly() {
  TraceLog::SetNoSeparateLogFile();
  TraceLog::SetNoBattleSeparateLogFile();
  TraceLog::SetLogLevel(LogLevel::Error);
  AIScriptBattle::SetLogLevel(LogLevel::Error);
}

void LoadTable(IConfigManager& table, const std::filesystem::path& path) {
  const Bytes content = Files::Read(path);
  try {
    // A table passes only if InitBin accepts it and it has counted no errors.
    if (table.InitBin(path.filename().string(), content) && table.GetErrorCount() == 0) return;
  } catch (const Error& error) {
    Files::Fail(path, error.what());
  }
  // Stands outside the try block, so that its own error is not caught and wrapped a second time.
  Files::Fail(path, "the table is faulty");
}

// A client's set-up goes on with an empty table for a faulty file, and would fight another battle than the server.
void LoadTables(const std::filesystem::path& folder) {
  for (const auto& [fileName, table] : GameConfigMgr::Instance().allConfigMgr()) LoadTable(table, folder / fileName);
}

// The creature whose manual spell freezes the others for longest, or 0.
uint32_t PausingCaster(const BattleObj& battle) {
  Ptr<BattleHero> caster;
  for (const auto hero : battle.creatures) {
    if (hero->castSuperSpellFreezeOther == 0) continue;
    // The comparison is strict, so the first creature wins a tie: with resume times 90, 120 and
    // 120 the second is chosen.
    if (!caster || hero->castSpellfreezeOtherTimeResumeTime > caster->castSpellfreezeOtherTimeResumeTime) caster = hero;
  }
  return caster ? caster->objId : 0;
}

// The statistics have room for twenty creatures, and an endless battle has seen far more.
void SumUpStoppedBattle(BattleObj& battle) {
  // Drops the fallen of side B and keeps side A whole. This must come before the statistics are
  // filled in, which draw on what is left.
  std::erase_if(battle.heroStatsMap, [&](const auto& entry) {
    const FightHero& hero = entry.second->Hero;
    return hero.Side == BattleSide::SideB && !BattleHeroSvc::GetHeroByObjID(battle, entry.first, /*needAlive=*/true);
  });
  BattleSpecialStatisticsSvc::FillBattleStatisticsInfo(battle, /*isEnd=*/true);
  // Rerun reads the length from the brief statistics to stop at the same frame.
  battle.briefStatistics->TotalFrame = battle.battleStats->TotalFrame;
}

// The list that goes to a server, unless it has overflowed.
const std::vector<CSBattleJsonInput>& RecordedInputs(const BattleObj& battle) {
  // The count of inputs is compared with the list's size. With 120 counted and 100 in the list,
  // the list has overflowed and the full one is taken.
  const bool complete = battle.battleStats->RealInputCount == Count(battle.battleInput);
  return complete ? battle.battleInput : battle.battleFullInput;
}

}  // namespace

BattleDriver::BattleDriver(const std::filesystem::path& dataFolder) {
  LogErrorsOnly();
  AppTime::InitTimeZone();
  LoadTables(dataFolder / "SvrDesc");
  ScriptMgr::Instance().Init();

  // A missing grid fails only the battles that are fought on it.
  FolderHostClient grids(dataFolder / "MapGridFile", {});
  for (const std::string& name : AIScriptBattle::GetGridMapList()) {
    if (auto content = grids.LoadFileToBytes(name)) runner_.SetGridMapFileContent(name, std::move(*content));
  }
}

BattleOutcome BattleDriver::Play(const BattleInfoAll& record, const PlayOptions& options) {
  // Set before Start, so that outputs made during the set-up are already included.
  const OutputSwitch outputs(options.onEvent != nullptr);
  Start(record);
  // Needs a started battle. It goes through Send, so it is recorded and a re-run gets it as well.
  if (options.automatic) Send(BattleIOType::SetAutoFight, SetAutoFightInput{.bAuto = true});
  // Hands on the events of the start before the first frame adds its own.
  DeliverEvents(options);

  // The loop has no step of its own: UpdateOneFrame is given the counter and has to advance it.
  for (int32_t frames = 0; frames < options.maxFrames && !IsBattleFinished(battle());) {
    // Answers a pause left by the last update, so that the player finds a running battle. The
    // second call answers a pause that the player's own spell has caused.
    EndPause();
    if (options.player) options.player(*this);
    EndPause();
    runner_.UpdateOneFrame(frames);
    DeliverEvents(options);
  }
  return Conclude(record, RecordedInputs(battle()));
}

BattleOutcome BattleDriver::Rerun(const CSBattleReplay& replay, int32_t maxFrames) {
  const BattleBriefStatistics& claimed = replay.BriefStats;
  // Result 0 with a length marks a battle that was stopped by a limit, not decided.
  const bool wasStopped = claimed.Result == 0 && claimed.TotalFrame > 0;
  // Fighting on past the claimed length would give other statistics. A claim of 900 under a limit
  // of 18,000 stops at 900; a limit of 600 stays at 600.
  if (wasStopped) maxFrames = std::min(maxFrames, claimed.TotalFrame);

  const OutputSwitch outputs(false);
  Start(replay.BattleInfoAll);
  BattleIOSvc::RerunBattle(runner_, replay.BattleInput, maxFrames);
  return Conclude(replay.BattleInfoAll, replay.BattleInput);
}

void BattleDriver::Start(const BattleInfoAll& record) {
  // Events may be left over from a battle that ended in an error.
  runner_._viewEvents.clear();
  runner_.StartNewGameIL();
  runner_.InitBattleObj(record);
  // Set-up reports failure through the battle's state, so both signs are tested before anything
  // uses the battle.
  if (!runner_._battle || !battle().initCompleted) {
    throw DataError(Format("the battle of stage {0} cannot be set up", record.MainlandId));
  }
  runner_.OnStartBattle();
}

void BattleDriver::Dispatch(BattleIOType type, const Payload& input) {
  BattleIOSvc::HandleBattleInput(runner_, &battle(), type, input);
}

// Answers as a client does once it has shown the end of a raid's stage, or the start of a manual spell.
void BattleDriver::EndPause() {
  if (BattleIOSvc::IsBetweenStages(battle())) Send(BattleIOType::EndingMovieFinish, EndingMovieFinishInput{});
  if (!IsPaused()) return;
  Send(BattleIOType::ResumePauseBattle, ResumePauseBattleInput{.casterId = PausingCaster(battle()),
                                                               .pauseFrame = BattleObjExt::GetLogicFrame(battle())});
}

void BattleDriver::DeliverEvents(const PlayOptions& options) {
  if (options.onEvent) {
    for (const AVE_JsonIO& event : runner_._viewEvents) options.onEvent(event);
  }
  // Cleared without a receiver too, so that the list cannot grow or be delivered twice.
  runner_._viewEvents.clear();
}

// The inputs come by value: they are copied from the battle or the replay, then moved into the
// outcome.
BattleOutcome BattleDriver::Conclude(const BattleInfoAll& record, std::vector<CSBattleJsonInput> inputs) {
  // Only a battle cut off by the limit still needs its statistics summed up.
  if (!IsBattleFinished(battle())) SumUpStoppedBattle(battle());
  // The statistics are copied, so the outcome stays valid when the next battle starts.
  return {.stats = *battle().battleStats,
          .replay = {.BattleVersion = record.BattleVersion,
                     .BattleInfoAll = record,
                     .BriefStats = *battle().briefStatistics,
                     .BattleInput = std::move(inputs)}};
}

}  // namespace Brask
