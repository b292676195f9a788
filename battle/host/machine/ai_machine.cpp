// The host's life, its queues and its passes.

#include "battle/host/machine/ai_machine.h"

#include <fmt/format.h>

#include "battle/host/bridge/hot_fix_invoke.h"
#include "battle/host/bridge/script_engine.h"
#include "battle/host/machine/host_client.h"
#include "battle/host/machine/logic_thread.h"
#include "battle/host/machine/runner_link.h"
#include "battle/host/payload_text.h"
#include "battle/host/record/io_type.h"
#include "battle/host/runner/error_origin.h"
#include "battle/host/runner/script_battle.h"
#include "battle/world/map/game_app.h"
#include "core/base/arith.h"
#include "core/base/error.h"
#include "core/log/trace_log.h"
#include "core/record/json_format.h"
#include "core/record/serialize.h"
#include "core/time/time_util.h"

namespace Brask {
namespace {

// Both folders are put straight in front of a file name, so the closing slash has to stay.
const std::string kTableFolder = "SvrDesc/";
const std::string kGridFolder = "MapGridFile/";

// Nothing may leave the logic thread.
template <class Work>
void RunLogged(std::string_view operation, Work work) {
  // A failure is logged under the operation's name and dropped. A pass that throws is followed by
  // the next one, while a set-up that throws leaves `ready` false and so ends the thread's work.
  try {
    work();
  } catch (const std::exception& error) {
    TraceLog::Error("AIMachine.{0} exception {1} {2}", operation, error.what(), OriginOf(error));
  }
}

}  // namespace

std::atomic<int32_t>& AIMachine::monoInitStat = ScriptEngine::monoInitStat;

// A host keeps the client that was current at its creation, so a change here reaches only later
// hosts and the static file readers.
void AIMachine::SetClient(Shared<IHostClient> client) {
  persistentDataPath = client ? client->PersistentDataPath() : "";
  currentClient_ = std::move(client);
}

void AIMachine::Reset() {
  // The host is stopped before the statics change, because its passes still use the bridge and the
  // runner. It is not deleted here: the pointer does not own it.
  if (_instanceForClientHotFix) _instanceForClientHotFix->Stop();
  _instanceForClientHotFix = nullptr;
  useBuildInMonoBattleLogic = false;
  useThreadRunILRuntime = true;
  apkVersion.clear();
  SetClient(nullptr);
  HotFixInvoke::SetUseInterpT(UseInterpType::ILRunTime);
  ScriptEngine::Reset();
  AIScriptBattle::ResetStaticInit();
}

// The members that copy the static settings are declared before logLevel and so are set first,
// which lets builtIn_ be read here. Later changes to those statics do not touch this host's
// copies.
AIMachine::AIMachine() : logLevel(builtIn_ ? LogLevel::Trace : LogLevel::Debug) {
  // Both checks come before the old host is stopped, so a refused creation leaves that host
  // running.
  if (!client_) throw StateError("AIMachine.SetClient must be called before a host is created");
  if (builtIn_ && client_->IsAndroid())
    throw StateError("AIMachine.useBuildInMonoBattleLogic must be false in android!");

  if (!builtIn_) TraceLog::SetNoBattleSeparateLogFile();
  TraceLog::SetLogFilePath(logPath, logLevel);

  // Before the library is loaded: the old host's set-up would drop it again.
  if (const auto old = _instanceForClientHotFix) {
    TraceLog::Debug("new AIMachine(), old AIMachine is running, init time {0},  stop it...", old->_initTime);
    old->Stop();
  }
  client_->LoadDllFile();
  if (!builtIn_) ScriptEngine::CopyMonoFile(*client_, persistentDataPath);
  _initTime = DateTime::FromUnixMs(TimeUtil::GetNowSysMs());
  // Registered last, so a host whose creation throws is never left behind as the current one.
  _instanceForClientHotFix = this;
}

AIMachine::~AIMachine() {
  Stop();
  // An older host may be destroyed after a newer one has registered, and must not wipe out that
  // entry.
  if (_instanceForClientHotFix == this) _instanceForClientHotFix = nullptr;
}

// The runner goes too, so that nothing of a stopped host touches process-wide state while a newer one runs.
void AIMachine::Stop() {
  // Marks the host as used even if it never started, so a later SetUseInterpType does nothing.
  used_ = true;
  _logicThreadRunning = false;
  // The set-up may be waiting for files that will not come now. Cancelling both exchanges wakes
  // it, and with the flag already down the thread's loop can end before the thread object goes.
  descBinFileContents.Cancel();
  gridMapContents.Cancel();
  _logicThread.reset();

  const auto lock = LockRunner();
  // Cleared under the lock together with the runner, so that a later Update or BuiltInRunner turns
  // back before it reaches a null runner. Stop may run twice, from Reset and from the destructor;
  // the second run finds nothing left to release.
  _initFinished = false;
  runner_.reset();
}

void AIMachine::SetUseInterpType(int32_t useInterpType, int32_t useGC) {
  if (std::exchange(used_, true)) return;

  // The external placement has only one mode that can run, whichever is asked for.
  if (builtIn_) {
    HotFixInvoke::SetUseInterpT(UseInterpType{useInterpType});
  } else {
    PrepareExternalRuntime(useGC);
  }
  runner_ = builtIn_ ? MakeBuiltInLink() : MakeExternalLink();
  // The logic thread reads this copy, so the client may change the static string meanwhile.
  apkVersion_ = apkVersion;
  threaded_ = useThreadRunILRuntime;
  if (!threaded_) {
    // Without a thread, an exception from the set-up goes to the caller and is not logged here.
    SetUp();
    return;
  }
  // Raised before the thread starts, or the loop could find it down and end without a single pass.
  _logicThreadRunning = true;
  _logicThread = std::make_unique<LogicThread>(ThreadStackSize, [this] { LogicThreadWorkRun(); });
}

void AIMachine::PrepareExternalRuntime(int32_t useGC) {
  // Built before the mode is switched, so that the line shows the old mode on the left of the
  // arrow.
  const std::string line = Format("****** SetUseInterpType type:{0}->{1}  GC:{2}", HotFixInvoke::GetUseInterpT(),
                                  UseInterpType::UseExMono, useGC);
  TraceLog::Debug("{0}", line);
  client_->ConsoleLog(line);

  ScriptEngine::ScriptEngine_Close();
  HotFixInvoke::SetUseInterpT(UseInterpType::UseExMono);
  client_->SetAutomaticCollection(useGC != 0);
  ScriptEngine::CopyMonoFile(*client_, persistentDataPath);
}

void AIMachine::LogicThreadWorkRun() {
  bool ready = false;
  RunLogged("InitRuntime", [&] { ready = SetUp(); });
  while (ready && _logicThreadRunning) RunLogged("Update", [&] { Update(); });
}

// The second half runs only if the first succeeded, so the runner has its table files before
// StaticInit.
bool AIMachine::SetUp() { return InitRuntime() && InitRuntimeWorkThread(); }

bool AIMachine::InitRuntime() {
  TraceLog::Debug("AIMachine.InitRuntime useBuildInMonoBattleLogic {0} IsUseEditorHotfixDll {1}", builtIn_,
                  HotFixInvoke::IsUseEditorHotfixDll());
  TraceLog::SetNoBattleSeparateLogFile();
  const bool started = runner_->Start();
  // Done before the result is looked at, so the library's bytes are dropped after a failed start
  // too.
  client_->ClearDllFile();
  if (!started) return false;

  if (!descfileList.IsSet()) descfileList.Set(runner_->GetFileList());
  runner_->SetLogLevel(logLevel, logPath);
  // Without a thread, nobody else would read the files, and the wait below would never end. With
  // one, the wait lasts until the client calls GetNextAIViewEventData.
  if (!threaded_) CheckLoadDescFile();
  const HandedFiles* files = descBinFileContents.Await();
  if (!files) return false;

  for (const HandedFile& file : *files) {
    runner_->SetFileByteContent(file.name, file.content);
    TraceLog::Debug("AIMachine.InitRuntime SetFileContent IsBin {0}, content.Length: {1}", file.name,
                    file.content.size());
  }
  // The names first: the main thread reads the files again if it sees names without files.
  descfileList.Clear();
  descBinFileContents.Clear();
  return true;
}

bool AIMachine::InitRuntimeWorkThread() {
  TraceLog::Debug("AIMachine.InitRuntimeWorkThread useBuildInMonoBattleLogic {0}", builtIn_);
  runner_->StaticInit();
  runner_->SetConfigParams("apkVersion", apkVersion_);

  if (!gridMapList.IsSet()) gridMapList.Set(runner_->GetGridMapList());
  // Read here for the same reason as the table files.
  if (!threaded_) CheckLoadGridMapFile();
  const HandedFiles* files = gridMapContents.Await();
  if (!files) return false;

  for (const HandedFile& file : *files) {
    runner_->SetGridMapFileContent(file.name, file.content);
    TraceLog::Trace("AIMachine.InitRuntime SetGridMapFileContent {0}", file.name);
  }
  runner_->OnILRuntimeInitFinished();
  // This opens Update to passes, so it comes last, when the runner has its grids and has been told
  // that the set-up is over.
  _initFinished = true;
  return true;
}

void AIMachine::CheckLoadDescFile() {
  // Runs at each collection in threaded mode, so it has to be cheap when there is nothing to do:
  // it returns if the files are already there or no names have been published.
  const auto names = descBinFileContents.IsSet() ? std::nullopt : descfileList.Get();
  if (!names) return;
  HandedFiles files;
  for (const std::string& name : *names) {
    auto content = client_->LoadFileToBytes(kTableFolder + name);
    TraceLog::Debug("CheckLoadDescFile Set bin config file:{0} content.Length:{1}", name,
                    content ? std::to_string(content->size()) : "");
    // An unreadable file goes in with empty content, so the runner still gets an entry for each
    // name. The log tells the two apart: no length for an unreadable file, 0 for an empty one.
    files.push_back({name, std::move(content).value_or(Bytes{})});
  }
  // Published in one step after the last file is read, because this wakes the waiting set-up.
  descBinFileContents.Set(std::move(files));
  TraceLog::Debug("CheckLoadDescFile Set bin config fileList count : {0}", names->size());
}

void AIMachine::CheckLoadGridMapFile() {
  // The grid files are never cleared, so once they are set this does nothing for the rest of the
  // host's life.
  const auto names = gridMapContents.IsSet() ? std::nullopt : gridMapList.Get();
  if (!names) return;
  HandedFiles files;
  for (const std::string& name : *names) {
    files.push_back({name, client_->LoadFileToBytes(kGridFolder + name).value_or(Bytes{})});
  }
  gridMapContents.Set(std::move(files));
}

void AIMachine::SetIsUseBinSerialize(bool binary) { SerializeObj::is_Use_BinSerialize = binary; }

bool AIMachine::GetIsUseBinSerialize() { return SerializeObj::is_Use_BinSerialize; }

void AIMachine::SetLogLevelByLua(int32_t level) {
  // Kept as well as applied, because InitRuntime hands this level to a runner that starts later.
  logLevel = level;
  TraceLog::SetLogLevel(level);
  if (builtIn_) {
    AIScriptBattle::SetLogLevel(level);
  } else {
    // Left for the next pass, which sends it while it holds the runner's lock.
    needSetLogLv = level;
  }
  if (level > LogLevel::Trace) {
    TraceLog::SetNoBattleSeparateLogFile();
  } else {
    TraceLog::SetBattleSeparateLogFile();
  }
}

void AIMachine::InitBattleInfo(Payload data) { QueueInput(InputMsgType::BattleInit, std::move(data)); }

void AIMachine::InitHangeupBattleInfo(Payload data) { QueueInput(InputMsgType::HangupBattleInit, std::move(data)); }

void AIMachine::InitReplayBattle(Payload replayInfo) {
  QueueInput(InputMsgType::ReplayBattleInit, std::move(replayInfo));
}

void AIMachine::StartBattle() { QueueInput(InputMsgType::StartBattle); }

// Queued like the other inputs, so it takes effect after those sent before it.
void AIMachine::SkipBattle() { QueueInput(InputMsgType::UpdateAllFrame); }

void AIMachine::SendJsonInput(int32_t ioType, Payload data) {
  QueueInput(InputMsgType::JsonInput, std::move(data), ioType);
}

void AIMachine::NotifyUpdateLogicFrame(int32_t frameCount) {
  // A count of 3 queues three single frames; zero or less queues none.
  for (int32_t i = 0; i < frameCount; ++i) QueueInput(InputMsgType::UpdateOneFrame);
}

void AIMachine::GetBattleGetStatistics() { SendJsonInput(ToInt(BattleIOType::BattleGetStatisticsInput), {}); }

void AIMachine::GetHeroDebugInfo() {
  // The payload is empty, but its type still matters: QueueInput derives the message's binary flag
  // from it.
  SendJsonInput(ToInt(BattleIOType::GMGetHeroDebugInfo),
                GetIsUseBinSerialize() ? Payload(Bytes()) : Payload(std::string()));
}

void AIMachine::LoadMapGridFile(const std::string& fileName) {
  QueueInput(InputMsgType::MapGridFileContent, client_->LoadFileToBytes(kGridFolder + fileName).value_or(Bytes{}));
}

void AIMachine::QueueInput(InputMsgType type, Payload data, int32_t ioType) {
  // The flag is read before the data is moved away below.
  InputMsg msg(std::holds_alternative<Bytes>(data), type, HotFixInvoke::GetUseInterpT());
  msg.IOType = ioType;
  msg.SetData(std::move(data));
  SendInputMsg(std::move(msg));
}

void AIMachine::SendInputMsg(InputMsg msg) {
  const std::lock_guard lock(_inputLocker);
  _inputMsgs.push_back(std::move(msg));
}

std::optional<InputMsg> AIMachine::TakeInput() {
  // The lock covers the taking of one message and not its handling, so the client can go on
  // queueing while the runner works.
  const std::lock_guard lock(_inputLocker);
  if (_inputMsgs.empty()) return std::nullopt;
  InputMsg msg = std::move(_inputMsgs.front());
  _inputMsgs.pop_front();
  return msg;
}

std::optional<std::string> AIMachine::GetNextAIViewEventData() {
  if (threaded_) {
    CheckLoadDescFile();
    CheckLoadGridMapFile();
  } else {
    // Without a thread, each call runs a pass before it collects, so calling this is what moves
    // the battle on.
    Update();
  }

  const std::lock_guard lock(_eventLocker);
  if (_viewDatas.empty()) return std::nullopt;
  std::string text = std::move(_viewDatas.front());
  _viewDatas.pop_front();
  return text;
}

void AIMachine::CleanAllAIViewEvent() {
  const std::lock_guard lock(_eventLocker);
  _viewDatas.clear();
}

std::optional<std::string> AIMachine::GetMonoErrorLog() const {
  if (gridMapList.IsSet()) return std::nullopt;
  // With nothing recorded this is an empty text, which differs from the missing value above.
  return fmt::to_string(fmt::join(ScriptEngine::RecordedLog(), "|"));
}

// The logic thread locks again as soon as it unlocks. Whoever waits holds the outer lock, and so gets the next turn.
std::unique_lock<std::mutex> AIMachine::LockRunner() {
  // The outer lock is released on return, while the inner one passes to the caller.
  const std::lock_guard next(runnerQueue_);
  return std::unique_lock(runnerLock_);
}

void AIMachine::Update() {
  const auto lock = LockRunner();
  if (!_initFinished) return;
  // Inputs go in before the pass and events come out after it, so the answer to an input can be
  // collected from the same pass.
  CopyAllInputToBattle();
  runner_->Update();
  GetOutAllAIViewEvent();
  // The exchange reads the level and marks it as taken in one step, so a level set at that moment
  // waits for the next pass. -1 means that none is waiting.
  if (const int32_t level = needSetLogLv.exchange(-1); level >= 1) runner_->SetLogLevel(level, logPath);
}

void AIMachine::CopyAllInputToBattle() {
  while (auto msg = TakeInput()) runner_->SendInputMsg(std::move(*msg));
}

void AIMachine::GetOutAllAIViewEvent() {
  const std::vector<AVE_JsonIO> events = runner_->GetOutAllAIViewEvent();
  // A pass without events adds no text, so the client does not collect empty arrays.
  if (events.empty()) return;
  // Done before locking, so a long text does not hold up the client's collection.
  std::string text = JsonSerialize::Serialize(events);
  const std::lock_guard lock(_eventLocker);
  _viewDatas.push_back(std::move(text));
}

// The caller must hold the runner's lock, or Stop could release the runner between the test and
// the use.
Ptr<AIScriptBattle> AIMachine::BuiltInRunner() { return _initFinished ? runner_->BuiltInRunner() : nullptr; }

Shared<GameApp> AIMachine::GetGameApp() {
  // Waits for a pass in progress to end.
  const auto lock = LockRunner();
  const auto runner = BuiltInRunner();
  return runner ? runner->_game : nullptr;
}

Shared<GridMap> AIMachine::GetGameGridMap() {
  const auto game = GetGameApp();
  return game ? game->_gridMap : nullptr;
}

Bytes AIMachine::Base64StrToBytes(const std::string& text) { return FromBase64(text); }

std::string AIMachine::LoadFileToString(const std::string& path) {
  // An unreadable file becomes an empty text here; LoadFileToByte is the one that tells the
  // difference.
  const Bytes content = LoadFileToByte(path).value_or(Bytes{});
  return {content.begin(), content.end()};
}

std::optional<Bytes> AIMachine::LoadFileToByte(const std::string& path) {
  return currentClient_->LoadFileToBytes(path);
}

Bytes AIMachine::TestBinSerialize(Bytes data, int32_t times) const {
  // The bridge's answer comes back as Base64 text, also for binary data.
  return FromBase64(TestSerialize("TestBinSerialize", std::move(data), times));
}

std::string AIMachine::TestJsonSerialize(std::string data, int32_t times) const {
  return TestSerialize("TestJsonSerialize", std::move(data), times);
}

std::string AIMachine::TestSerialize(std::string_view operation, Payload data, int32_t times) const {
  if (builtIn_) {
    TraceLog::Debug("未使用ILRunTime");
    return {};
  }
  // Noted now, because the data is moved into the call below.
  const bool binary = std::holds_alternative<Bytes>(data);
  TraceLog::Debug("AIMachine.{0} begin times {1}", operation, times);
  const InvokeResult result =
      HotFixInvoke::Invoke(HotFixInvoke::_MTestSerializeTime, InvokeArgs{PayloadAsText(std::move(data)), times});
  TraceLog::Debug("AIMachine.{0} end times {1}", operation, times);
  if (binary) TraceLog::Debug("{0}", std::string(58, '*'));
  return std::get<std::string>(result);
}

}  // namespace Brask
