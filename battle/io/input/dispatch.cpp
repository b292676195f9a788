/*
 * Turns a command code and its payload into a change of the battle or its runner, and saves player
 * commands for replays. `HandleBattleInput` first refuses codes that cannot work without a battle,
 * then decodes the payload and passes it to a handler or another service. Saving is done by the
 * small wrappers here and not by the handlers. The runner's `_pauseBattle` flag links several
 * commands: a pause or a successful target test sets it, while a resume, a skip or the simulator's
 * loop clears it.
 */
#include "battle/io/input/dispatch.h"

#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/frame/finish_rules.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/runner/script_battle.h"
#include "battle/host/script/script_svc.h"
#include "battle/host/script/tower_defence_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/console/gm_cmd_mgr.h"
#include "battle/io/input/manual_cast.h"
#include "battle/io/input/recording.h"
#include "battle/io/request/calculations.h"
#include "battle/io/request/queries.h"
#include "battle/io/view_outputs.h"
#include "core/base/arith.h"
#include "core/record/serialize.h"

namespace Brask::BattleIOSvc {
namespace {

using BattleObjExt::IsBattleFinished;
using SerializeObj::DeSerialize;

// Milliseconds of battle granted for each second of the time limit: a limit of 90 seconds allows
// 180000 ms.
constexpr int32_t kSkipMsPerLimitSecond = 2000;

// Lists the codes whose case in `HandleBattleInput` dereferences the battle. A new case that does
// so must be added here too, or a null battle would reach it. The other codes do without a battle
// or pass on the pointer itself.
bool NeedsBattle(BattleIOType ioType) {
  switch (ioType) {
    case BattleIOType::HeroCastSpell:
    case BattleIOType::HeroCastSpellSelectTest:
    case BattleIOType::ResumePauseBattle:
    case BattleIOType::GetHeroPropInput:
    case BattleIOType::GMGetHeroDebugInfo:
    case BattleIOType::CancelCastSpell:
    case BattleIOType::EndingMovieFinish:
    case BattleIOType::BattleGetStatisticsInput: return true;
    default: return false;
  }
}

// A switch sent before the battle has started is dropped without a record, though the dispatcher
// still gives 0. Otherwise it is saved first, even if the battle has finished and the handler then
// ignores it.
void OnAutoFightInput(const BattleRunnerState& runner, Ptr<BattleObj> battle, const Payload& payload) {
  if (!battle || !runner._startBattle) return;
  const auto input = DeSerialize<SetAutoFightInput>(payload);
  SaveAutoFightInput(*battle, input.bAuto, input.autoHeroList);
  HandleSetAutoFight(battle, input.bAuto, input.autoHeroList);
}

// The handler works on its own copy, in which it may change target and level, so the record keeps
// what the player sent. A refused cast is saved as well.
void OnCastInput(BattleObj& battle, const HeroCastSpellInput& input) {
  HandleHeroCastSpell(battle, input);
  SaveRealCastSpellInput(battle, input);
}

void OnSelectTestInput(BattleObj& battle, const HeroCastSpellSelectTestInput& input) {
  if (HandleSelectTestKeepingSeed(battle, input, "BattleIOSvc.HandleBattleInput select test chg randseed {0} -> {1}") ==
      0)
    SaveSelectTestInput(battle, input);
  // The full list takes refused tests too. `SaveSelectTestInput` writes only to the capped list,
  // so an accepted test is not entered twice here.
  BattleAddFullInput(battle, GetBattleJsonByTestInput(input, BattleObjExt::GetLogicFrame(battle)));
}

// `pauseFrame` goes only into the record; the resumption itself needs just the caster.
void OnResumeInput(BattleObj& battle, const ResumePauseBattleInput& input) {
  SaveResumePauseBattleInput(battle, input);
  HandleHeroResumePauseBattle(battle, input.casterId);
}

void OnCancelInput(BattleObj& battle, const CancelCastSpellInput& input) {
  HandleCancelCastSpell(battle, input.casterObjId);
  SaveCancelCastSpellInput(battle, input.casterObjId);
}

void OnPauseInput(BattleRunnerState& runner, Ptr<BattleObj> battle) {
  if (!battle) return;
  BATTLE_TRACE(battle, "BattleIOSvc.HandleBattleInput PauseBattle battle {0}", battle->BattleId());
  if (!IsBattleFinished(*battle)) runner._pauseBattle = true;
}

}  // namespace

// `HandleBattleInput` does not ask this itself, so the host has to call it first.
bool CheckInput(Ptr<const BattleObj> battle, BattleIOType inputType) {
  return !(battle && battle->_isReplay && inputType == BattleIOType::SetAutoFight);
}

int32_t HandleBattleInput(AIScriptBattle& scriptBattle, Ptr<BattleObj> battle, BattleIOType ioType,
                          const Payload& dataJson) {
  // Must come before the switch, whose cases dereference the battle unchecked. An unknown code
  // without a battle passes here and is reported by the default case.
  if (!battle && NeedsBattle(ioType)) {
    BattleLogExtension::Error(nullptr, "BattleIOSvc.HandleBattleInput battle 0 no battle for opType {0}", ioType);
    return -1;
  }

  // A 0 says that the code was dispatched, not that the command succeeded: a refused cast also
  // gives 0, and the view learns of the refusal from an output.
  switch (ioType) {
    case BattleIOType::SetAutoFight: OnAutoFightInput(scriptBattle, battle, dataJson); return 0;
    case BattleIOType::HeroCastSpell: OnCastInput(*battle, DeSerialize<HeroCastSpellInput>(dataJson)); return 0;
    case BattleIOType::GetPlayerBattleHeros: scriptBattle.OnGetPlayerBattleHeros(); return 0;
    case BattleIOType::HeroCastSpellSelectTest:
      OnSelectTestInput(*battle, DeSerialize<HeroCastSpellSelectTestInput>(dataJson));
      return 0;
    case BattleIOType::ResumePauseBattle:
      OnResumeInput(*battle, DeSerialize<ResumePauseBattleInput>(dataJson));
      return 0;
    case BattleIOType::CalcHeroProp: CalcHeroProp(scriptBattle, dataJson); return 0;
    case BattleIOType::GM:
      ILGmCmdMgr::Instance().HandleGmCommand(DeSerialize<GmCmdInput>(dataJson).cmdstr.value_or(""));
      return 0;
    case BattleIOType::PauseBattle: OnPauseInput(scriptBattle, battle); return 0;
    case BattleIOType::TDHeroOutInput:
      BattleTDSvc::ProcessHeroOutReq(battle, DeSerialize<TDHeroOutInput>(dataJson));
      return 0;
    case BattleIOType::GetHeroPropInput: HandleGetHeroProp(*battle, DeSerialize<GetHeroPropInput>(dataJson)); return 0;
    case BattleIOType::CalcTeamPowerInput: CalcTeamPower(scriptBattle, dataJson); return 0;
    case BattleIOType::CalcEquipPowerInput: CalcEquipPower(scriptBattle, dataJson); return 0;
    case BattleIOType::GMGetHeroDebugInfo: HandleGetHeroDebugInfo(*battle); return 0;
    case BattleIOType::CancelCastSpell: OnCancelInput(*battle, DeSerialize<CancelCastSpellInput>(dataJson)); return 0;
    case BattleIOType::EndingMovieFinish: HandleEndingMovieFinish(*battle); return 0;
    case BattleIOType::CalcHeroPropOneSysInput: CalcHeroPropOneSys(scriptBattle, dataJson); return 0;
    case BattleIOType::CalcTeamUpPropInput: CalcTeamUpPropInput(scriptBattle, dataJson); return 0;
    case BattleIOType::CalcUidHeroPropInput: CalcUidHeroProp(scriptBattle, dataJson); return 0;
    case BattleIOType::BattleGetStatisticsInput: OnGetStatistics(*battle); return 0;
    case BattleIOType::SimulatorSkipBattle: OnSimulatorSkipBattle(scriptBattle, battle); return 0;
    case BattleIOType::GetBattleFullOpInput: OnGetBattleFullOpInput(battle); return 0;
    default:
      BattleLogExtension::Error(battle, "BattleIOSvc.HandleBattleInput battle {0} invalid opType {1}",
                                battle ? battle->BattleId() : 0, ioType);
      return -1;
  }
}

// The answer is read back from the battle after the change instead of echoing the request. If a
// request to switch on leaves `autoFightHeroes` empty, the output therefore says that automatic
// fighting is off.
void HandleSetAutoFight(Ptr<BattleObj> battle, bool isAuto, std::vector<uint32_t> heroList) {
  if (!battle || IsBattleFinished(*battle)) return;
  BattleControl::SetBattleAutoFight(*battle, isAuto, std::move(heroList));
  const auto& fighters = battle->autoFightHeroes;
  BATTLE_TRACE(battle, "BattleIOSvc.HandleSetAutoFight battle {0} auto {1}", battle->BattleId(), fighters.size());
  BattleObjExt::SendOutput(*battle, BattleIOType::SetAutoFightOut,
                           SetAutoFightOutput{.bAuto = !fighters.empty(), .autoHeroList = fighters});
}

void HandleHeroResumePauseBattle(BattleObj& battle, uint32_t casterId) {
  BATTLE_TRACE(battle, "BattleIOSvc.HandleHeroResumePauseBattle battle {0} input casterId {1}", battle.BattleId(),
               casterId);
  // Cleared before the check for a finished battle, so that the runner does not stay paused when
  // there is nothing left to announce.
  battle._scriptBattle->_pauseBattle = false;
  if (IsBattleFinished(battle)) return;
  BattleObjExt::SendOutput(battle, BattleIOType::SuperSpellTimeResume,
                           SuperSpellTimeResumeOutput{.heroObjId = casterId});
}

void HandleEndingMovieFinish(BattleObj& battle) {
  BATTLE_TRACE(battle, "BattleIOSvc.HandleEndingMovieFinish battle {0} {1}", battle.BattleId(), battle.nowStage);
  MainlandScriptSvc::OnBattleStageFinish(battle);
}

// With `maxStage` 3, this holds for `finishStage` 1 and `nowStage` 1, but not for `finishStage` 1
// and `nowStage` 2, where the stage is still being fought. At `nowStage` 3 it is false in any
// case, as no stage follows.
bool IsBetweenStages(const BattleObj& battle) {
  return battle.finishStage >= battle.nowStage && battle.nowStage < battle.maxStage;
}

// Runs no frames itself, unlike `OnSimulatorSkipBattle`: it leaves a flag on the battle and lifts
// the pause.
void HandleSkipBattle(Ptr<BattleObj> battle) {
  if (!battle || IsBattleFinished(*battle)) return;
  BATTLE_TRACE(battle, "BattleIOSvc.HandleSkipBattle battle {0}", battle->BattleId());
  battle->_skipBattle = true;
  battle->_scriptBattle->_pauseBattle = false;
}

void OnSimulatorSkipBattle(AIScriptBattle& scriptBattle, Ptr<BattleObj> battle) {
  if (!battle || !scriptBattle._startBattle || IsBattleFinished(*battle)) return;
  BattleControl::SetBattleAutoFight(*battle, true, {});

  const int32_t limitSeconds =
      BattleControl::GetMainlandDescTimeLimit(*battle->mainlandDesc, battle->initBattleData->MainlandScene);
  // With a limit of 90 seconds and, say, 50 ms to a frame, this is 90 * 2000 / 50 = 3600 frames. A
  // limit of 0 allows none, and the battle goes straight to the timeout below.
  const int32_t maxFrames = limitSeconds * kSkipMsPerLimitSecond / BattleConst::LogicFrameMs;
  int32_t requests = 0;
  for (int32_t frame = 0; frame < maxFrames; ++frame) {
    scriptBattle.UpdateOneFrame(requests);
    if (IsBattleFinished(*battle)) return;
    // A frame may leave the runner paused, and no player input arrives inside this loop to resume
    // it.
    scriptBattle._pauseBattle = false;
  }

  BattleLogExtension::Error(battle, "BattleIOSvc.OnSimulatorSkipBattle too long {0} {1}", maxFrames,
                            battle->_showFrame);
  // The allowance is spent, so the battle is ended by force as a timeout. The result is written
  // before `OnBattleEnd` is called.
  battle->needDestroy = true;
  battle->battleStats->Result = ToInt(BattleResultType::FailedTimeout);
  OnBattleEnd(*battle);
}

}  // namespace Brask::BattleIOSvc
