/*
 * Creates the battle host, its controller and its event manager, then in each frame lets the
 * controller feed the host before the waiting events are shown. The two helpers hold references to
 * the host, so it has to be created first.
 */
#include "tools/battle_test/game_scene_root.h"

#include "battle/host/machine/ai_machine.h"
#include "core/base/arith.h"
#include "platform/system/application.h"
#include "tools/battle_test/game_controller.h"
#include "tools/battle_test/view_event_process.h"

namespace Brask {

Ptr<AIMachine> GameSceneRoot::AIMachine() { return Instance() ? Instance()->_aiMachine.get() : nullptr; }

Ptr<GameController> GameSceneRoot::Controller() { return Instance() ? Instance()->_gameController.get() : nullptr; }

void GameSceneRoot::OnStart() {
  constexpr int32_t kFrameRate = 1000;
  constexpr int32_t kCollectionOn = 1;
  Engine::Application().targetFrameRate = kFrameRate;
  BecomeInstance(*this);
  // Qualified because the static method AIMachine hides the class name in this scope.
  _aiMachine = MakeShared<Brask::AIMachine>();
  _aiViewEventProcessMgr = MakeShared<AIViewEventProcessMgr>(*_aiMachine);
  _gameController = MakeShared<GameController>(*_aiMachine);
  _aiMachine->SetUseInterpType(ToInt(UseInterpType::ILRunTime), kCollectionOn);
}

void GameSceneRoot::OnUpdate() {
  // The controller is created last, so its presence means that the event manager exists too.
  if (!_gameController) return;
  _gameController->Update();
  _aiViewEventProcessMgr->ProcessAllEvent();
}

}  // namespace Brask
