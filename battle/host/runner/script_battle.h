// The battle runner: the one way into and out of the battle logic.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/fwd.h"
#include "battle/host/record/replay_inputs.h"
#include "battle/host/state/runner_state.h"
#include "core/time/stopwatch.h"

namespace Brask {

class AppTime;
class GridMap;
enum class BattleIOType : int32_t;

// Starts battles from records, steps them on request, feeds replays and collects outputs. It serves one host for the
// host's life and gives each battle a fresh map world. One thread calls it at a time, and nothing in it is locked.
class AIScriptBattle : public BattleRunnerState {
 public:
  AIScriptBattle();
  ~AIScriptBattle();

  // Set-up, in the order in which the host calls it.
  static std::vector<std::string> GetFileList();
  static void SetLogLevel(int32_t logLevel) { _logLevel = logLevel; }
  static void SetMonoLogLevel(int32_t logLevel, const std::string& logPath);
  static void SetFileByteContent(const std::string& fileName, Bytes content);
  // Loads the tables once in a process. After a failure no battle starts until a later call succeeds.
  static void StaticInit();
  void SetConfigParams(const std::string& key, const std::string& value);
  static std::vector<std::string> GetGridMapList();
  // The first content of a name stays.
  void SetGridMapFileContent(const std::string& fileName, Bytes content);
  void OnILRuntimeInitFinished(int32_t timeMs, bool needStackOverflowProtect);

  // Forgets a failed `StaticInit`.
  static void ResetStaticInit();

  // A pass handles the queued inputs and then the frame requests. It logs every error and raises none.
  void SendInputMsg(InputMsg msg);
  void Update();
  std::vector<AVE_JsonIO> GetOutAllAIViewEvent();
  void NotifyAIViewEvent(AVE_JsonIO event) { _viewEvents.push_back(std::move(event)); }

  // Each drops the battle and makes a new map world. Only the first also forgets frame requests and CPU time.
  void StartNewGameIL();
  void StartNewGame(const AppTime& appTime);
  void CreateGameApp(const AppTime& appTime);
  // Gives the map world its grid and starts its navigation.
  void InitGameMap(Shared<GridMap> gridMap);

  // Builds the battle of a new game. Without its stage row there is no battle; a battle that cannot be set up ends
  // at once as failed.
  void InitBattleObj(BattleInfoAll info);
  void InitTestBattle(int32_t mainlandId);
  // Makes the battle a replay of these inputs.
  void InitReplayInput(std::vector<CSBattleJsonInput> inputs);

  void OnStartBattle();
  void SetAutoFight(bool isAuto);

  // Adds 1 to `count` and runs a frame, unless the battle is not started, paused or finished.
  void UpdateOneFrame(int32_t& count);
  // Runs the battle to its end, or for 10001 frames, and then switches outputs on.
  void UpdateOneFrameAsync(int32_t count);
  // Sends ActorPosSync, even while outputs are off.
  void SyncPositionToView(BattleObj& battle);

  void OnGetPlayerBattleHeros();
  static std::vector<HeroInfo> GetTestBattleHeros();
  static Ptr<BattleObj> GetBattle() { return _battleForClientModeOnly; }

  // The third of the version's three parts, or 0.
  int32_t GetApkBuildVersion() const;
  // Decodes and encodes a CalcTeamPowerInput that often, at least once.
  static Payload TestSerializeTime(const Payload& data, int32_t times);

  Shared<GameApp> _game;
  Shared<BattleObj> _battle;  // It points into the map world, so it is destroyed first.
  Shared<BattleInfoAll> _initBattleInfo;
  std::optional<BattleReplayInfo> _battleReplayInfo;
  std::deque<InputMsg> _inputMsg;
  std::deque<InputMsg> _inputMsgUpdateOneFrame;
  std::map<std::string, std::string> ConfigParams;
  std::map<std::string, Bytes> mapGridCache;

 private:
  // False when a dropped skip has ended the inputs of this pass; the replay inputs then wait as well.
  bool HandleInputs();
  // False when the inputs behind this one are to wait for the next pass.
  bool HandleInput(const InputMsg& msg);
  bool SkipBattle();
  void ApplyDueReplayInputs();
  void RunFrameRequests();
  void QueueEvent(BattleIOType ioType, Payload data);
  // Logs an error for the operation unless there is a battle whose set-up has completed.
  bool CheckBattleIsSetUp(std::string_view operation) const;

  void BattleInit(const Payload& payload);
  void HangupBattleInit(const Payload& payload);
  void ReplayBattleInit(const Payload& payload);
  BattleObj& CreateBattle(BattleInfoAll info);
  void SetUpBattle(BattleObj& battle);
  void InitMainlandGridMapReq(BattleObj& battle);
  void OnMapGridFileReadFinish(const Bytes& content);

  static constexpr int32_t kFramePerfId = 0;

  Stopwatch watch;
};

namespace AIViewEventSvc {

inline void NotifyAIViewEvent(BattleRunnerState& runner, AVE_JsonIO event) {
  runner._viewEvents.push_back(std::move(event));
}

}  // namespace AIViewEventSvc
}  // namespace Brask
