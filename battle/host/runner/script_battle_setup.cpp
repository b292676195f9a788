// The runner's set-up, and the building of its battles.

#include <atomic>
#include <filesystem>

#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/payload_text.h"
#include "battle/host/record/replay_records.h"
#include "battle/host/record/simulator_records.h"
#include "battle/host/runner/battle_layout.h"
#include "battle/host/runner/error_origin.h"
#include "battle/host/runner/script_battle.h"
#include "battle/host/script/script_mgr.h"
#include "battle/host/setup/battle_init.h"
#include "battle/host/state/battle_obj.h"
#include "battle/world/grid/grid_builder.h"
#include "battle/world/map/game_app.h"
#include "config/game_config_mgr.h"
#include "config/world/mainland_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "core/containers/list.h"
#include "core/record/serialize.h"
#include "core/table/json_config.h"
#include "core/table/string_utils.h"
#include "core/time/perf_stat.h"

namespace Brask {
namespace {

constexpr int32_t kVisionCellLength = 80;

// Shared by all runners in the process. It records a failed load only: it starts false, so a
// StaticInit that was never called does not stop a battle here.
std::atomic<bool> staticInitFailed = false;

bool CheckStaticInit() {
  if (staticInitFailed) TraceLog::Error("AIScriptBattle cannot start a battle: StaticInit has failed");
  return !staticInitFailed;
}

// A battle cannot be built without its stage.
bool HasStage(int32_t mainlandId) {
  if (MainlandDescMgr::Instance().GetConfig(mainlandId)) return true;
  TraceLog::Error("AIScriptBattle.InitCombatType mainland {0} no MainlandDesc", mainlandId);
  return false;
}

// A cell of blanks alone counts as empty. Any other name is returned as written, untrimmed.
// GetGridMapList and InitMainlandGridMapReq both take their names from here, so a name that is
// listed is also the key that is looked up.
std::string GridFileOf(const MainlandLineposDesc& row) {
  return StringUtils::Trim(row.gridMap).empty() ? "sample.grid" : row.gridMap;
}

// The format needs two places: {0} takes the message, {1} the origin of the exception.
void LogFailedStart(std::string_view format, const std::exception& error) {
  TraceLog::Error(format, error.what(), OriginOf(error));
}

// Can run twice for one battle: InitMainlandGridMapReq returns normally after calling it, and the
// catch in SetUpBattle calls it again if a later step throws. A battle already due for destruction
// is not reported again.
void FailSetUp(BattleObj& battle) {
  battle.initError = true;
  battle.initCompleted = false;
  if (!battle.needDestroy) BattleControl::OnBattleInitFail(battle);
}

// The full inputs of a battle that the server refused, from a developer's local copy.
std::optional<std::vector<CSBattleJsonInput>> ReadLocalFullInput(uint64_t battleId) {
  // Relative to the working directory: battle 42 is looked for in ../../42.json.
  const std::string path = Format("../../{0}.json", battleId);
  if (!std::filesystem::exists(path)) return std::nullopt;
  const auto refused = JsonConfig::parseFile<CSCheckFailBattleInfo>(path);
  // A file whose content belongs to another battle is ignored, and the caller then uses the inputs
  // of the payload.
  if (!refused || refused->BattleId != battleId) return std::nullopt;

  std::vector<CSBattleJsonInput> inputs;
  for (const auto& page : refused->FullInput)
    inputs.insert(inputs.end(), page.BattleInput.begin(), page.BattleInput.end());
  // The total is read from the first page alone. A mismatch is logged but the inputs are still
  // returned. With no pages the result is an empty list, which is still a value, so the caller
  // does not fall back to the payload.
  const int32_t expected = refused->FullInput.empty() ? 0 : refused->FullInput.front().TotalCount;
  if (expected != Count(inputs)) {
    TraceLog::Error("AIScriptBattle.ReplayBattleInit error inputCount {0} {1}", expected, Count(inputs));
  }
  return inputs;
}

}  // namespace

std::vector<std::string> AIScriptBattle::GetFileList() { return GameConfigMgr::Instance().GetFileList(); }

void AIScriptBattle::SetMonoLogLevel(int32_t logLevel, const std::string& logPath) {
  SetLogLevel(logLevel);
  TraceLog::SetMonoLogFilePath(logPath, logLevel);
  if (logLevel > LogLevel::Trace) {
    TraceLog::SetNoBattleSeparateLogFile();
  } else {
    TraceLog::SetBattleSeparateLogFile();
  }
  TraceLog::Debug("AIScriptBattle.SetMonoLogLevel path {0}", logPath);
}

void AIScriptBattle::SetFileByteContent(const std::string& fileName, Bytes content) {
  GameConfigMgr::Instance().SetFileContentByte(fileName, std::move(content));
}

// The time zone is set on each call, the tables and scripts only while LoadedConfig is false. No
// standard exception leaves this method; it is kept in staticInitFailed, which CheckStaticInit
// reads before a battle. The early return leaves that flag as it was.
void AIScriptBattle::StaticInit() {
  try {
    AppTime::InitTimeZone();
    if (GameConfigMgr::Instance().LoadedConfig) return;
    GameConfigMgr::Instance().ReadAllConfig();
    ScriptMgr::Instance().Init();
    staticInitFailed = false;
  } catch (const std::exception& error) {
    staticInitFailed = true;
    TraceLog::Error("AIScriptBattle.StaticInit throw exception {0}", error.what());
    TraceLog::Error("AIScriptBattle.StaticInit exception stacktrace {0}", OriginOf(error));
  }
}

// Clears the flag alone. Nothing is loaded again.
void AIScriptBattle::ResetStaticInit() { staticInitFailed = false; }

void AIScriptBattle::SetConfigParams(const std::string& key, const std::string& value) {
  ConfigParams[key] = value;
  BATTLE_TRACE(nullptr, "AIScriptBattle.SetConfigParams key {0} value {1}", key, value);
}

// "1.4.27" gives 27. A missing entry, a version without exactly three parts, or a last part that
// does not parse gives 0.
int32_t AIScriptBattle::GetApkBuildVersion() const {
  const auto version = ConfigParams.find("apkVersion");
  if (version == ConfigParams.end()) return 0;
  const auto parts = StringUtils::Split(version->second, ".");
  return parts.size() == 3 ? StringUtils::ParseNumber<int32_t>(parts.back()).value_or(0) : 0;
}

// Names come in table order, each once. Their contents have to be passed to SetGridMapFileContent
// before a battle on one of these rows is set up.
std::vector<std::string> AIScriptBattle::GetGridMapList() {
  std::vector<std::string> names;
  for (const auto& [id, row] : MainlandLineposDescMgr::Instance().ItemTable()) {
    if (const std::string name = GridFileOf(*row); !Contains(names, name)) names.push_back(name);
  }
  return names;
}

void AIScriptBattle::SetGridMapFileContent(const std::string& fileName, Bytes content) {
  // The first content given for a name stays; a later call with the same name changes nothing.
  mapGridCache.try_emplace(fileName, std::move(content));
}

// Makes its own clock and also clears the pending inputs, the stopwatch and the CPU total.
// StartNewGame takes the caller's clock and leaves those three alone.
void AIScriptBattle::StartNewGameIL() {
  TraceLog::Debug("AIScriptBattle.StartNewGameIL");
  AppTime appTime;
  appTime.UpdateTime();
  _inputMsgUpdateOneFrame.clear();
  watch.Restart();
  totalCpuTime = 0;
  CreateGameApp(appTime);
}

void AIScriptBattle::StartNewGame(const AppTime& appTime) {
  TraceLog::Debug("AIScriptBattle.StartNewGame");
  CreateGameApp(appTime);
}

void AIScriptBattle::CreateGameApp(const AppTime& appTime) {
  // The new game is built completely before any member changes, so an exception in Init leaves the
  // runner as it was.
  auto game = MakeShared<GameApp>();
  game->Init(appTime);
  game->_perfStat->Register(kFramePerfId, "OneFrame");

  _startBattle = false;
  _pauseBattle = false;
  _battle = nullptr;
  _battleForClientModeOnly = nullptr;
  _initBattleInfo = nullptr;
  _battleReplayInfo.reset();
  // Replaced last, because the old battle holds a raw pointer to the old game and is let go first.
  _game = std::move(game);
}

// Needs a game from StartNewGame or StartNewGameIL, since CreateBattle reads _game. Failures are
// logged and do not reach the caller; a payload that cannot be read leaves the present battle
// untouched.
void AIScriptBattle::BattleInit(const Payload& payload) {
  try {
    BATTLE_TRACE(nullptr, "AIScriptBattle.BattleInit {0}", PayloadAsText(payload));
    InitBattleObj(SerializeObj::DeSerialize<BattleInfoAll>(payload));
  } catch (const std::exception& error) {
    LogFailedStart("AIScriptBattle.BattleInit exception {0} {1}", error);
  }
}

void AIScriptBattle::HangupBattleInit(const Payload& payload) {
  try {
    BATTLE_TRACE(nullptr, "AIScriptBattle.HangupBattleInit {0}", PayloadAsText(payload));
    auto info = BattleInitSvc::GetHangupBattleInfoAll(SerializeObj::DeSerialize<HangupBattleInfo>(payload));
    // Without a record no battle is created, and nothing is logged here.
    if (info) InitBattleObj(std::move(*info));
  } catch (const std::exception& error) {
    LogFailedStart("AIScriptBattle.HangupBattleInit exception {0} {1}", error);
  }
}

void AIScriptBattle::ReplayBattleInit(const Payload& payload) {
  try {
    auto replay = SerializeObj::DeSerialize<CSBattleReplay>(payload);
    // Read before the record is moved away on the next line.
    const uint64_t battleId = replay.BattleInfoAll.BattleId;
    InitBattleObj(std::move(replay.BattleInfoAll));

    const auto fullInput = replay.ReadLocalFullInput == 1 ? ReadLocalFullInput(battleId) : std::nullopt;
    const auto& inputs = fullInput ? *fullInput : replay.BattleInput;
    // Must follow InitBattleObj, which creates the battle that gets the replay mark.
    InitReplayInput(inputs);
    BATTLE_TRACE(nullptr, "AIScriptBattle.ReplayBattleInit battleId:{0} inputCount:{1} isFullInput:{2}", battleId,
                 Count(inputs), fullInput.has_value());
  } catch (const std::exception& error) {
    LogFailedStart("AIScriptBattle.ReplayBattleInit exception {0} {1}", error);
  }
}

void AIScriptBattle::InitReplayInput(std::vector<CSBattleJsonInput> inputs) {
  // CreateGameApp empties this pointer and CreateBattle fills it, so in a new game it is null when
  // InitBattleObj has refused the start. _battle is null then too.
  if (!_initBattleInfo) return;
  _battle->_isReplay = true;
  _battleReplayInfo = BattleReplayInfo{.inputs = std::move(inputs)};
}

void AIScriptBattle::InitBattleObj(BattleInfoAll info) {
  if (!CheckStaticInit()) return;
  if (!HasStage(info.MainlandId)) return;

  BattleObj& battle = CreateBattle(std::move(info));
  // Seeded from the battle before set-up begins, so steps that draw from the game's generator
  // start from the battle's own seed.
  _game->InitRandomSeed(battle.randomSeed);
  BattleLogExtension::Debug(battle, "AIScriptBattle.InitBattleObj battle {0} mainland {1} randomSeed {2}",
                            battle.BattleId(), battle.MainlandId(), battle.randomSeed);
  SetUpBattle(battle);
}

std::vector<HeroInfo> AIScriptBattle::GetTestBattleHeros() {
  HeroInfo hero{.LineupPos = 2};
  hero.Dbhero.DescId = 157;
  hero.Dbhero.Level = 1;
  hero.Dbhero.Star = 4;
  return {hero};
}

void AIScriptBattle::InitTestBattle(int32_t mainlandId) {
  if (!CheckStaticInit()) return;
  // A test battle is built on trust, so both steps that need the stage say that it is missing.
  if (!HasStage(mainlandId)) {
    return TraceLog::Error("AIScriptBattle.InitMainlandGridMap mainland {0} no MainlandDesc", mainlandId);
  }
  BattleObj& battle = CreateBattle({.Type = CSBattleType::Mainland,
                                    .BattleId = 1,
                                    .MainlandId = mainlandId,
                                    .MainlandLevel = 1,
                                    .HerosA = {.List = GetTestBattleHeros()}});
  // Set before SetUpBattle, so the set-up steps already see it.
  battle._testHeroOnly = true;
  SetUpBattle(battle);
}

// Replaces any earlier battle. The battle gets raw pointers back to this runner and its game, so
// it must not be used after either is gone.
BattleObj& AIScriptBattle::CreateBattle(BattleInfoAll info) {
  _battle = MakeShared<BattleObj>(std::move(info));
  _battleForClientModeOnly = _battle.get();
  _initBattleInfo = _battle->initBattleData;
  _battle->createdTime = _game->GetAppTimeSecond();
  _battle->_scriptBattle = this;
  _battle->_game = _game.get();
  return *_battle;
}

void AIScriptBattle::SetUpBattle(BattleObj& battle) {
  try {
    BattleLayout::InitCombatType(battle);
    InitMainlandGridMapReq(battle);

    // Last, so the set-up itself is not bound by the area.
    BattleLayout::InitPolygonVertex(battle);
  } catch (const std::exception&) {
    FailSetUp(battle);
    // Passed on so that the entry method can log it under its own name. InitTestBattle has no
    // catch, so there it reaches the caller.
    throw;
  }
}

void AIScriptBattle::InitMainlandGridMapReq(BattleObj& battle) {
  // A game that has its map skips everything below, including InitBattleLinepos and InitBattle,
  // which run from OnMapGridFileReadFinish. A full set-up therefore needs a game without a map.
  if (_game->_gridMap) return;
  if (!battle.lineposDesc) {
    BattleLogExtension::Error(
        battle, "AIScriptBattle.InitMainlandGridMap no desc linePosDescId {0} , mainlandId {1} {2}",
        battle.mainlandLineposDescId, battle.MainlandId(), battle.initBattleData->AbTestLinePosId);
    return FailSetUp(battle);
  }

  battle.gridMapName = GridFileOf(*battle.lineposDesc);
  BATTLE_TRACE(battle, "AIScriptBattle.InitMainlandGridMapReq mainland {0} gridMapFile {1}", battle.MainlandId(),
               battle.gridMapName);
  const auto file = mapGridCache.find(battle.gridMapName);
  // Empty content counts as a missing file.
  if (file == mapGridCache.end() || file->second.empty()) {
    BattleLogExtension::Error(battle, "AIScriptBattle.InitMainlandGridMap mainland {0} no grid file {1}",
                              battle.MainlandId(), battle.gridMapName);
    return FailSetUp(battle);
  }
  OnMapGridFileReadFinish(file->second);
}

// InitBattle comes last, when the map and the line positions are in place.
void AIScriptBattle::OnMapGridFileReadFinish(const Bytes& content) {
  InitGameMap(GridBuilder::ReadFromData(*_game, content));
  BattleLayout::InitBattleLinepos(*_battle);
  BattleInitSvc::InitBattle(*_battle);
}

void AIScriptBattle::InitGameMap(Shared<GridMap> gridMap) {
  TraceLog::Debug("AIScriptBattle.InitGame");
  // This also makes InitMainlandGridMapReq return early for any later battle in the same game.
  _game->_gridMap = std::move(gridMap);
  _game->InitMapTileGrid(kVisionCellLength);
}

}  // namespace Brask
