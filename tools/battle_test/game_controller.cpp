/*
 * Converts frame time into fixed steps of a thirtieth of a second and sends them to the host as
 * input messages, along with the other commands. OnInitNewGame prepares the grid and the speed and
 * sets both start flags; until then Update does nothing. A pause holds back only the timed steps,
 * so SendUpdateOneFrame can still advance the battle by hand.
 */
#include "tools/battle_test/game_controller.h"

#include <array>
#include <utility>

#include "battle/host/bridge/hot_fix_invoke.h"
#include "battle/host/machine/ai_machine.h"
#include "battle/world/map/game_app.h"
#include "battle/world/scene/grid_map_scene_component.h"
#include "client/framework/util/buffer_utils.h"
#include "core/log/trace_log.h"
#include "platform/scene/scene.h"
#include "platform/system/clock.h"
#include "platform/ui/text.h"

namespace Brask {
namespace {

// An index into the table below, where it gives a time scale of 1. Speed 1 halves the scene's time
// and speed 3 doubles it.
constexpr int32_t kNormalSpeed = 2;
// A pause stops the frame inputs, and leaves the rest of the scene running.
constexpr std::array<float, GameController::MaxSpeed + 1> kTimeScaleOfSpeed{1, 0.5f, 1, 2};

template <class T>
Ptr<T> ComponentOfObject(std::string_view name) {
  const auto object = Engine::FindObject(name);
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void GameController::Update() {
  if (!_gameStart) return;
  // Comes before the pause check, so that steps sent by hand still show in the counter.
  UpdateFrameCount();
  if (!IsPaused()) CheckAndUpdateLogical(Engine::Time().deltaTime());
}

void GameController::CheckAndUpdateLogical(float frameSeconds) {
  if (!_gameStart || !_gameLogicStarted) return;
  logicUpdateTime += frameSeconds;
  // What is left over carries into the next frame: with frames of 0.02 s the first sends nothing,
  // and the second reaches 0.04 s, sends one step and keeps about 0.007 s. A long frame sends
  // several steps.
  while (logicUpdateTime >= _oneLogicFrameCostTime) {
    logicUpdateTime -= _oneLogicFrameCostTime;
    SendUpdateOneFrame();
  }
}

void GameController::UpdateFrameCount() {
  if (!frameCountText) frameCountText = ComponentOfObject<Engine::TextGraphic>("FrameCountText");
  const Shared<GameApp> game = _aiMachine.GetGameApp();
  // Tests for a difference, not for growth, so the text also follows a count that falls back in a
  // new game.
  if (!game || !frameCountText || game->GetLogicFrame() == frameCount) return;
  frameCount = game->GetLogicFrame();
  frameCountText->text = std::to_string(frameCount);
}

void GameController::OnInitNewGame(int32_t mainlandId) {
  TestBattleSetGameGrid();
  SetGameSpeed(kNormalSpeed);
  _gameStart = true;
  SendInput(InputMsgType::InitTestBattle, std::to_string(mainlandId));
  OnGameLogicStarted();
}

void GameController::TestBattleSetGameGrid() {
  // A file that cannot be loaded counts as empty, and BuildGridMap is still called.
  const std::string file = BufferUtils::LoadFileToBytes("MapGridFile/sample.grid").value_or("");
  AIMachine::BuildGridMap({file.begin(), file.end()});

  const Shared<GridMap> grid = _aiMachine.GetGameGridMap();
  const auto display = ComponentOfObject<GridMapSceneComponent>("GameWorld");
  if (!display || !grid) return;
  worldOfShownGrid_ = _aiMachine.GetGameApp();
  display->SetGridMap(grid);
}

void GameController::OnBattleStart() { SendInput(InputMsgType::StartBattle, ""); }

void GameController::SendUpdateOneFrame() { SendInput(InputMsgType::UpdateOneFrame, "0"); }

void GameController::SendInput(InputMsgType type, std::string text, int32_t ioType) {
  InputMsg msg(false, type, HotFixInvoke::GetUseInterpT());
  msg.IOType = ioType;
  msg.SetData(std::move(text));
  _aiMachine.SendInputMsg(std::move(msg));
}

void GameController::SetGameSpeed(int32_t speed) {
  // A refused speed leaves GameSpeed and the time scale as they were, so callers may ask for one
  // step past either end.
  if (!IsValidSpeed(speed)) {
    TraceLog::Error("GameController.SetGameSpeed {0} invalid, range need {1} - {2}", speed, MinSpeed, MaxSpeed);
    return;
  }
  GameSpeed = speed;
  Engine::Time().timeScale = kTimeScaleOfSpeed[speed];
  TraceLog::Debug("GameController.SetGameSpeed {0} , _oneFrameCostTime {1}", speed, _oneLogicFrameCostTime);
}

}  // namespace Brask
