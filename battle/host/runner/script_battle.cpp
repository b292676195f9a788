// The runner's passes: inputs, replays, frames and skips.

#include "battle/host/runner/script_battle.h"

#include <chrono>
#include <iterator>
#include <thread>

#include "battle/damage/bullet/bullet_control.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/payload_text.h"
#include "battle/host/record/calc_records.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/runner/error_origin.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/input/dispatch.h"
#include "battle/io/input/recording.h"
#include "battle/io/input/replay.h"
#include "battle/io/view_outputs.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_app_update.h"
#include "config/world/mainland_desc.h"
#include "core/base/arith.h"
#include "core/base/error.h"
#include "core/record/serialize.h"
#include "core/table/string_utils.h"
#include "core/time/perf_stat.h"

namespace Brask {
namespace {

// Applied after a frame has run: older requests beyond this number are discarded.
constexpr size_t kMaxWaitingFrameRequests = 5;
constexpr int32_t kMaxSkippedFrames = 10001;
constexpr std::chrono::milliseconds kIdleSleep{1};

// Called after `StartNewGameIL`, so a bad id raises when the old battle is already gone, and the
// runner is left without one.
int32_t ParseMainlandId(const Payload& payload) {
  const auto id = StringUtils::ParseNumber<int32_t>(PayloadAsText(payload));
  if (!id) throw DataError("The stage id of a test battle is not a number");
  return *id;
}

void LogFailedPass(Ptr<const BattleObj> battle, const std::exception& error) {
  BattleLogExtension::Error(battle, "AIScriptBattle.Update throw exception {0}", error.what());
  BattleLogExtension::Error(battle, "AIScriptBattle.Update exception stacktrace {0}", OriginOf(error));
}

void SyncPositionOneHero(BattleObj& battle, ActorPosSync& sync, BattleHero& hero) {
  // Comes first, so that the entry is built from the hero as synced with its map actor.
  BattleHeroExt::SyncPosFacingFromAIMapActor(hero);
  OneActorPos entry;
  BattleIOSvc::MakeHeroSyncPosInfo(battle, hero, entry);
  sync.actorPosList.push_back(entry);
  BattleSpellBulletControl::SyncBulletPos(sync, hero, entry);
  hero.ModifySynHp();
}

}  // namespace

AIScriptBattle::AIScriptBattle() = default;
AIScriptBattle::~AIScriptBattle() = default;

void AIScriptBattle::OnILRuntimeInitFinished(int32_t timeMs, bool needStackOverflowProtect) {
  TraceLog::Debug("AIScriptBattle.OnILRuntimeInitFinished use time {0} ms", timeMs);
  _needStackOverflowProtect = needStackOverflowProtect;
  QueueEvent(BattleIOType::ILRuntimeInitFinish, SerializeObj::Serialize(ILRuntimeInitFinishOutput{timeMs}));
}

// Frame requests have a queue of their own and so lose their order relative to other messages: a
// pass handles the waiting inputs before it runs a frame.
void AIScriptBattle::SendInputMsg(InputMsg msg) {
  auto& queue = msg._type == InputMsgType::UpdateOneFrame ? _inputMsgUpdateOneFrame : _inputMsg;
  queue.push_back(std::move(msg));
}

std::vector<AVE_JsonIO> AIScriptBattle::GetOutAllAIViewEvent() {
  std::vector<AVE_JsonIO> events(std::move_iterator(_viewEvents.begin()), std::move_iterator(_viewEvents.end()));
  _viewEvents.clear();
  return events;
}

void AIScriptBattle::QueueEvent(BattleIOType ioType, Payload data) {
  NotifyAIViewEvent({.IOType = ToInt(ioType), .DataJson = std::move(data)});
}

// An error ends the pass at once, and whatever is still queued waits for the next one. It is
// logged without a battle and, if there is one, for the battle too.
void AIScriptBattle::Update() {
  try {
    if (_game) _game->_appTime.UpdateTime();
    // A dropped skip holds back the remaining inputs, but the frame requests below still run.
    if (HandleInputs()) ApplyDueReplayInputs();
    RunFrameRequests();
  } catch (const std::exception& error) {
    LogFailedPass(nullptr, error);
    if (_battle) LogFailedPass(_battle.get(), error);
  }
}

bool AIScriptBattle::HandleInputs() {
  while (!_inputMsg.empty()) {
    // Taken off the queue before it is handled, so a message that raises is not met again in the
    // next pass.
    const InputMsg msg = std::move(_inputMsg.front());
    _inputMsg.pop_front();
    if (!HandleInput(msg)) return false;
  }
  return true;
}

bool AIScriptBattle::HandleInput(const InputMsg& msg) {
  switch (msg._type) {
    case InputMsgType::JsonInput:
      // There may be no battle yet, in which case both calls receive a null pointer.
      if (const BattleIOType ioType{msg.IOType}; BattleIOSvc::CheckInput(_battle.get(), ioType)) {
        BattleIOSvc::HandleBattleInput(*this, _battle.get(), ioType, msg.data());
      }
      break;
    case InputMsgType::InitTestBattle:
      // This also forgets waiting frame requests, even those sent after the init message but
      // before this pass, so the new battle does not start with an old backlog.
      StartNewGameIL();
      InitTestBattle(ParseMainlandId(msg.data()));
      break;
    case InputMsgType::BattleInit:
      StartNewGameIL();
      BattleInit(msg.data());
      break;
    case InputMsgType::ReplayBattleInit:
      StartNewGameIL();
      ReplayBattleInit(msg.data());
      break;
    case InputMsgType::HangupBattleInit:
      StartNewGameIL();
      HangupBattleInit(msg.data());
      break;
    case InputMsgType::StartBattle: OnStartBattle(); break;
    // The one input that can stop the queue: it returns false when no battle is set up.
    case InputMsgType::UpdateAllFrame: return SkipBattle();
    default: break;
  }
  return true;
}

bool AIScriptBattle::CheckBattleIsSetUp(std::string_view operation) const {
  if (_battle && _battle->initCompleted) return true;
  TraceLog::Error("AIScriptBattle.{0} dropped: no battle is set up", operation);
  return false;
}

void AIScriptBattle::OnStartBattle() {
  if (!CheckBattleIsSetUp("StartBattle")) return;
  // Opens the gate in `UpdateOneFrame`, which runs no frame until this is set.
  _startBattle = true;
  BattleControl::StartBattle(*_battle);
}

void AIScriptBattle::SetAutoFight(bool isAuto) { BattleIOSvc::HandleSetAutoFight(_battle.get(), isAuto, {}); }

bool AIScriptBattle::SkipBattle() {
  if (!CheckBattleIsSetUp("SkipBattle")) return false;
  BattleObj& battle = *_battle;
  // Saved ahead of the branch, so both ways of skipping leave the input in the record.
  BattleIOSvc::SaveSkipBattleInput(battle);
  if (MainlandType{battle.mainlandDesc->mainlandType} != MainlandType::UnionHuntBoss) {
    BattleIOSvc::HandleSkipBattle(&battle);
    BattleControl::OnBattleSkip(battle);
    return true;
  }

  // A guild hunt reports its damage, so it is fought out. It finishes twice, first unheard, and its statistics show it.
  needJsonOutput = false;
  // Switches `needJsonOutput` back on before it returns, so the finish below is sent out.
  UpdateOneFrameAsync(0);
  BattleControl::OnBattleFinished(battle);
  return true;
}

// Expects the inputs in rising frame order, since it stops at the first that is not yet due. With
// inputs for frames 3, 3 and 7 and the logic frame at 5, two are applied and the cursor rests on
// the third. The pause is tested before each input, so one that pauses the battle holds back the
// rest.
void AIScriptBattle::ApplyDueReplayInputs() {
  if (!_battle || !_battle->_isReplay || !_battleReplayInfo) return;
  // Bound by reference, so the cursor's progress is kept between calls.
  auto& [inputs, next] = *_battleReplayInfo;
  while (!_pauseBattle && next < Count(inputs) && inputs[next].Frame <= _game->GetLogicFrame()) {
    // The cursor moves first, so that an input that raises is not tried for ever.
    BattleIOSvc::HandleReplayInput(*_battle, inputs[next++]);
  }
}

// Normally runs one frame per pass. Of 20 requests, one is used up by the frame, 14 are dropped
// and 5 wait for the next pass. Requests that run no frame, as while the battle is paused, do not
// raise `count`, so the loop uses them all up.
void AIScriptBattle::RunFrameRequests() {
  auto& requests = _inputMsgUpdateOneFrame;
  int32_t count = 0;
  while (!requests.empty()) {
    requests.pop_front();
    if (!_battle) continue;
    UpdateOneFrame(count);

    // Only the frames behind a stage's opening movie run in a burst. Otherwise a backlog is dropped.
    if (count == 0 || _game->GetLogicFrame() < _battle->mainlandDesc->canSkipMovie) continue;
    while (requests.size() > kMaxWaitingFrameRequests) requests.pop_front();
    return;
  }
  // Reached with a count of 0 when no frame ran; the short sleep keeps a host that calls in a
  // tight loop from spinning.
  if (count == 0) std::this_thread::sleep_for(kIdleSleep);
}

// Due replay inputs go in before the tests, so a battle that such an input has just finished is
// not stepped again.
void AIScriptBattle::UpdateOneFrame(int32_t& count) {
  ApplyDueReplayInputs();
  if (!_startBattle || _pauseBattle || BattleObjExt::IsBattleFinished(*_battle)) return;
  BattleObj& battle = *_battle;
  GameApp& game = *_game;

  const int64_t startTicks = watch.ElapsedTicks();
  game._perfStat->StartPerf(kFramePerfId);
  ++count;

  GameAppUpdate::UpdateBegin(game);
  BattleLogicUpdate::Update(battle);
  GameAppUpdate::UpdateEnd(game);
  // Follows `UpdateEnd`, so the view gets the positions of the completed frame.
  SyncPositionToView(battle);

  totalCpuTime += watch.ElapsedTicks() - startTicks;
  game._perfStat->EndPerf(kFramePerfId);
  if (battle.finishType != BattleResultType::None) game._perfStat->LogAll(BattleObjExt::GetLogicTimeMs(battle));
}

// `count` is a copy, so the caller's number does not change. The limit counts rounds, not frames,
// and therefore also ends a run in which `UpdateOneFrame` keeps returning early or raising. It
// trips when `loops` reaches 10002, after 10001 rounds.
void AIScriptBattle::UpdateOneFrameAsync(int32_t count) {
  TraceLog::Error("UpdateOneFrameAsync begine Frame {0}", count);
  int32_t loops = 0;
  while (!BattleObjExt::IsBattleFinished(*_battle)) {
    if (++loops > kMaxSkippedFrames) {
      TraceLog::Error("BattleControl.OnBattleSkip battle frame {0} is not finished", _battle->_showFrame);
      break;
    }
    // Cleared on every round, because a paused battle would use up the rounds without advancing.
    _pauseBattle = false;
    try {
      UpdateOneFrame(count);
    } catch (const std::exception& error) {
      TraceLog::Error("UpdateOneFrameAsync catch {0}", error.what());
    }
  }
  needJsonOutput = true;
  TraceLog::Error("UpdateOneFrameAsync end Frame {0} loop Frame {1}", count, loops);
}

void AIScriptBattle::SyncPositionToView(BattleObj& battle) {
  // Without creatures nothing is sent, even if there are commanders or aid heroes.
  if (battle.creatures.empty()) return;
  ActorPosSync sync{.logicFrame = battle._showFrame, .logicTimeMs = BattleControl::GetBattleShowTimeMs(battle)};
  sync.actorPosList.reserve(battle.commanderList.size() + battle.creatures.size() + battle.aidHeroList.size());
  for (const HeroList* list : {&battle.commanderList, &battle.creatures, &battle.aidHeroList}) {
    // Entries go out list by list, each list from back to front.
    for (int32_t i = Count(*list) - 1; i >= 0; --i) SyncPositionOneHero(battle, sync, *At(*list, i));
  }
  QueueEvent(BattleIOType::ActorPosSync, SerializeObj::Serialize(sync));
}

void AIScriptBattle::OnGetPlayerBattleHeros() {
  GetPlayerBattleHerosOutput output;
  for (const HeroInfo& hero : GetTestBattleHeros()) output.heros.push_back(hero.Dbhero.DescId);
  QueueEvent(BattleIOType::PlayerBattleHerosOut, SerializeObj::Serialize(output));
}

Payload AIScriptBattle::TestSerializeTime(const Payload& data, int32_t times) {
  Payload result;
  // Each round decodes `data` afresh, not the previous result, so the rounds do equal work.
  for (int32_t round = 0; round < std::max(times, 1); ++round) {
    result = SerializeObj::Serialize(SerializeObj::DeSerialize<CalcTeamPowerInput>(data));
  }
  return result;
}

}  // namespace Brask
