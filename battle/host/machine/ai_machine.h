// The battle host: the one object through which a client runs battles. docs/battle-host.md shows how to drive it.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "battle/fwd.h"
#include "battle/host/machine/file_hand_over.h"
#include "core/record/battle_traffic.h"
#include "core/time/date_time.h"

namespace Brask {

class AIScriptBattle;
class GridMap;
class IHostClient;
class IRunnerLink;
class LogicThread;
struct BattleStatistics;
struct CsBattleSimulatorReq;

// The client's main thread queues inputs and collects output texts; the battle logic runs on the host's own thread.
// One host runs at a time: creating one stops the one before it for good.
class AIMachine {
 public:
  static constexpr size_t ThreadStackSize = 1572864;

  // The placement of the runner: in the host, or in the external script runtime. Choose before creating a host.
  static inline bool useBuildInMonoBattleLogic = false;
  // When off, `SetUseInterpType` runs the set-up and `GetNextAIViewEventData` a pass, on the caller's thread.
  static inline bool useThreadRunILRuntime = true;
  static inline std::string persistentDataPath;
  static inline std::string apkVersion;
  // The external runtime's start: 0 not yet, 1 done, -1 failed.
  static std::atomic<int32_t>& monoInitStat;

  // Needed before the first host. It also sets `persistentDataPath`.
  static void SetClient(Shared<IHostClient> client);
  // Stops the current host, and puts the statics of the host, the bridge and the runner back.
  static void Reset();

  // Throws StateError for the built-in placement on Android.
  AIMachine();
  ~AIMachine();
  AIMachine(const AIMachine&) = delete;
  AIMachine& operator=(const AIMachine&) = delete;

  static void SetApkVersion(std::string version) { apkVersion = std::move(version); }
  // Starts the set-up, whose end is the output ILRuntimeInitFinish. Only the first call counts.
  void SetUseInterpType(int32_t useInterpType, int32_t useGC);
  static void SetIsUseBinSerialize(bool binary);
  static bool GetIsUseBinSerialize();
  void SetLogLevelByLua(int32_t level);

  // Inputs wait until the set-up has finished. A payload is wire bytes or JSON text.
  void InitBattleInfo(Payload data);
  void InitHangeupBattleInfo(Payload data);
  void InitReplayBattle(Payload replayInfo);
  void StartBattle();
  void SkipBattle();
  void SendJsonInput(int32_t ioType, Payload data);
  void NotifyUpdateLogicFrame(int32_t frameCount);
  void GetBattleGetStatistics();
  void GetHeroDebugInfo();
  void LoadMapGridFile(const std::string& fileName);
  void SendInputMsg(InputMsg msg);

  // The events of the oldest pass that is still to be collected, as one JSON array. It also reads the files that the
  // set-up asks for, so the set-up cannot finish unless this is called.
  std::optional<std::string> GetNextAIViewEventData();
  // Outputs travel as texts, so there is never one of these.
  static std::optional<AVE_JsonIO> GetNextAIViewEvent() { return std::nullopt; }
  void CleanAllAIViewEvent();

  // Why the external runtime has not come up; nothing once the set-up has got as far as the grids.
  std::optional<std::string> GetMonoErrorLog() const;

  // One pass; nothing until the set-up has finished.
  void Update();

  // Fights a whole battle on automatic, on the caller's thread and without outputs, and tells whether side A won.
  // It needs a built-in runner that is set up, and replaces that runner's battle.
  bool SimulateBattle(const BattleInfoAll& info, BattleStatistics& stats);
  bool SimulateBattle(CsBattleSimulatorReq& request, BattleStatistics& stats);

  // None in the external placement. The logic thread goes on changing both.
  Shared<GameApp> GetGameApp();
  Shared<GridMap> GetGameGridMap();
  // Grids are built with their battle; this remains for scripts that still call it.
  static void BuildGridMap(const Bytes&) {}

  static Bytes Base64StrToBytes(const std::string& text);
  static std::string LoadFileToString(const std::string& path);
  static std::optional<Bytes> LoadFileToByte(const std::string& path);
  static std::string GetLogPath() { return persistentDataPath + "/gamelog"; }
  static constexpr int32_t GetLogicFPS() { return 30; }

  // Timing aids for the external runtime. Both throw while it is up, since the bridge cannot marshal their call.
  Bytes TestBinSerialize(Bytes data, int32_t times) const;
  std::string TestJsonSerialize(std::string data, int32_t times) const;

 private:
  struct SimulationLimit;

  void PrepareExternalRuntime(int32_t useGC);
  void Stop();
  void LogicThreadWorkRun();

  // The set-up and its halves. Each is false when the set-up cannot go on.
  bool SetUp();
  bool InitRuntime();
  bool InitRuntimeWorkThread();
  void CheckLoadDescFile();
  void CheckLoadGridMapFile();

  void QueueInput(InputMsgType type, Payload data = {}, int32_t ioType = 0);
  std::optional<InputMsg> TakeInput();
  void CopyAllInputToBattle();
  void GetOutAllAIViewEvent();

  std::unique_lock<std::mutex> LockRunner();
  Ptr<AIScriptBattle> BuiltInRunner();
  bool Simulate(const BattleInfoAll& info, BattleStatistics& stats, SimulationLimit& limit);
  std::string TestSerialize(std::string_view operation, Payload data, int32_t times) const;

  static inline Shared<IHostClient> currentClient_;
  static inline Ptr<AIMachine> _instanceForClientHotFix;

  const Shared<IHostClient> client_ = currentClient_;
  const bool builtIn_ = useBuildInMonoBattleLogic;
  const std::string logPath = GetLogPath();
  DateTime _initTime;
  std::atomic<int32_t> logLevel;
  std::atomic<int32_t> needSetLogLv = -1;  // For the external runtime, at the next pass.

  // Fixed by `SetUseInterpType`, before the thread starts.
  bool used_ = false;
  bool threaded_ = true;
  std::string apkVersion_;
  std::unique_ptr<IRunnerLink> runner_;

  // The logic thread publishes the names and the main thread the files. The table files are dropped once handed to
  // the runner; the grids are kept, and their names tell that the set-up has got that far.
  Published<FileNames> descfileList;
  Published<HandedFiles> descBinFileContents;
  Published<FileNames> gridMapList;
  Published<HandedFiles> gridMapContents;
  std::atomic<bool> _initFinished = false;

  std::mutex _inputLocker;
  std::deque<InputMsg> _inputMsgs;
  std::mutex _eventLocker;
  std::deque<std::string> _viewDatas;

  // Held through a pass and through a simulation.
  std::mutex runnerLock_;
  std::mutex runnerQueue_;

  std::atomic<bool> _logicThreadRunning = false;
  std::unique_ptr<LogicThread> _logicThread;
};

}  // namespace Brask
